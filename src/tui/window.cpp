/*
 * Lays out framed list windows, keeps the open ones on a stack with the screen contents they
 * cover, and draws frames and a one-line input box. Opening a window computes its rectangle and
 * saves what is there, so the caller must draw only afterwards; closing puts the saved block back,
 * last opened first. The input box saves and restores its own rectangle and takes no place on the
 * stack.
 */
#include "tui/window.h"

#include <cmath>

#include "tui/line_editor.h"
#include "text/sjis.h"
#include "text/text.h"
#include "text/whole_chars.h"

namespace tui {
namespace {

constexpr size_t kKeySetBytes = 40;
constexpr char kFullBlock[] = "\x87";

}  // namespace

// The ten colours go in by position, so this order must follow the fields of WindowColours.
WindowColours WindowColoursFor(const Palette& palette) {
  const auto& slot = palette.slot;
  return WindowColours{slot[0], slot[2], slot[0], slot[2], slot[2],
                       slot[0], slot[7], slot[0], slot[0], slot[6]};
}

// A top or left of 0 asks for the default place: row 4, or a column worked out from the width. An
// entry_width of 20 with letters gives width 22, left 30 and right 53, the frame's sides included.
Window LayOutWindow(int count, int top, int left, int entry_width, bool lettered,
                    std::string_view key_set, int help_row, int row_limit) {
  if (count < 1 || row_limit < 1)
    throw WindowFault("プログラムの誤り: 項目のない一覧のウィンドウは開けません");
  Window w;
  w.count = count;
  w.rows = count < row_limit ? count : row_limit;
  w.lettered = lettered;
  w.width = lettered ? entry_width + 2 : entry_width;
  w.top = top == 0 ? 4 : top;
  w.left = left == 0 ? static_cast<int>(std::floor((80.0 - w.width) / 2.0)) + 1 : left;
  // One past the last row's letter: 3 rows give 'D'.
  w.letter_limit = static_cast<char>(65 + w.rows);
  // Entries per visible row: 30 entries in 10 rows give 3.0, and 1.0 means that all fit.
  w.ratio = static_cast<float>(count) / static_cast<float>(w.rows);
  w.bottom = w.top + w.rows + 1;
  w.right = w.left + w.width + 1;
  w.first_entry = 1;
  w.cursor_row = 1;
  w.key_set = text::Fit(key_set, static_cast<int>(kKeySetBytes));
  w.help_row = help_row;
  return w;
}

// Forgets the open windows without putting back what they covered.
void WindowStack::Reset() {
  depth_ = 0;
  colours_ = WindowColours{};
}

Window& WindowStack::Open(int count, int top, int left, int entry_width, bool lettered,
                          std::string_view key_set, int help_row, int row_limit) {
  if (depth_ >= kMaxDepth)
    throw WindowFault("プログラムの誤り: 5つ目のウィンドウは開けません");
  Window w = LayOutWindow(count, top, left, entry_width, lettered, key_set, help_row, row_limit);
  const size_t at = static_cast<size_t>(depth_);
  // Both checks that throw come before this, so a refused window leaves the stack as it was.
  saved_[at] = SaveRect(con_, w.top, w.left, w.bottom, w.right);
  windows_[at] = std::move(w);
  ++depth_;
  return windows_[at];
}

void WindowStack::Close() {
  const Window& w = Top();
  // The place is read from the window itself, so its top and left must still be those it was
  // opened with.
  RestoreRect(con_, w.top, w.left, saved_[static_cast<size_t>(depth_ - 1)]);
  --depth_;
}

Window& WindowStack::Top() {
  if (depth_ == 0)
    throw WindowFault("プログラムの誤り: 開いているウィンドウがありません");
  return windows_[static_cast<size_t>(depth_ - 1)];
}

// The first two bytes choose the alignment: "10" left, "01" right, "00" centred; after any other
// code the text comes back unfitted. "00abc" in width 10 gets 3 blanks before it and 4 after.
std::string AlignFrameText(std::string_view coded, int w) {
  const std::string_view code = coded.substr(0, 2);
  const std::string_view text = coded.size() > 2 ? coded.substr(2) : std::string_view{};
  const int len = static_cast<int>(text.size());
  if (code == "10") return text::FitWhole(text, w);
  if (code == "01") return text::FitWholeRight(text, w);
  if (code == "00") {
    if (len >= w) return text::FitWhole(text, w);
    return text::FitWhole(std::string(static_cast<size_t>((w - len) / 2), ' ') + std::string(text), w);
  }
  return std::string(text);
}

// Blanks the inside too, so contents must be drawn after it; the cursor stays hidden and the side
// colours stay in effect.
void DrawFrame(Console& con, const WindowColours& colours, int top, int left, int bottom,
               int right, std::string_view title, std::string_view help) {
  const int w = right - left + 1;
  con.Colour(colours.title_fg, colours.title_bg);
  con.Locate(top, left);
  con.ShowCursor(false);
  con.Print(AlignFrameText(title, w));
  con.Colour(colours.help_fg, colours.help_bg);
  con.Locate(bottom, left);
  con.ShowCursor(false);
  con.Print(AlignFrameText(help, w));
  // The block graphic is printed on its own: a byte after it could be taken as its trail.
  con.Colour(colours.side_fg, colours.side_bg);
  const std::string inside(static_cast<size_t>(right - left - 1 > 0 ? right - left - 1 : 0), ' ');
  for (int row = top + 1; row < bottom; ++row) {
    con.Locate(row, left);
    con.Print(kFullBlock);
    con.Print(inside);
    con.Print(kFullBlock);
  }
}

std::string SaveRect(const Console& con, int top, int left, int bottom, int right) {
  return con.screen().SaveBlock(top, left, bottom, right);
}

void RestoreRect(Console& con, int top, int left, std::string_view saved) {
  if (saved.size() < 2) return;
  // The block starts with its width and height, each less one: bytes 23 and 4 mean 24 columns by 5
  // rows.
  const int w = static_cast<uint8_t>(saved[0]) + 1, h = static_cast<uint8_t>(saved[1]) + 1;
  con.screen().ClearBlock(top, left, top + h - 1, left + w - 1);
  con.screen().RestoreBlock(top, left, saved);
}

std::string PromptBox(WindowStack& windows, int row, int col, int box_width, int field_width,
                      int text_width, std::string_view text, std::string_view label,
                      std::string_view help) {
  Console& con = windows.con();
  const int top = row - 1, left = col - 1, bottom = row + 1, right = col + box_width + 1;
  const std::string saved = SaveRect(con, top, left, bottom, right);
  DrawFrame(con, windows.colours(), top, left, bottom, right, "10 " + std::string(label),
            "01" + std::string(help) + " ");
  std::string field = text::FitWhole(text, text_width);
  const char ending = EditLine(con, Field{row, col + 1, text_width, 0, 6, field_width}, field, "ze");
  // Ending with 'e' returns an empty string, while an entry left blank is not cleared here.
  if (ending == 'e') field.clear();
  RestoreRect(con, top, left, saved);
  return field;
}

}  // namespace tui
