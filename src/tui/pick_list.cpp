/*
 * Runs a scrolling list in the top window, from the first drawing to the key that ends it.
 * RunPickList feeds each key to PickListStep, which changes only the window's first entry and
 * cursor row and answers with an ending letter or the smallest redraw needed. PickListView carries
 * out that redraw on the same working copy of the window, so a step must come before its drawing.
 * Scrolling and bar moves rely on what is already on the screen, so all rows have to be drawn once
 * before the loop starts.
 */
#include "tui/pick_list.h"

#include <cmath>

#include "tui/keys.h"
#include "text/text.h"
#include "text/whole_chars.h"

namespace tui {
namespace {

bool Has(const Window& w, char letter) { return w.key_set.find(letter) != std::string::npos; }

PickStep Move(PickDraw draw) { return PickStep{0, draw}; }
PickStep End(char letter) { return PickStep{letter, PickDraw::kNothing}; }

// On the first entry the cursor wraps to the last one only when the list exactly fills the window;
// with any other count it stops there. CursorDown mirrors this at the other end.
PickStep CursorUp(Window& w) {
  if (w.first_entry == 1 && w.cursor_row == 1) {
    if (w.count != w.rows) return Move(PickDraw::kNothing);
    w.cursor_row = w.count;
    return Move(PickDraw::kAll);
  }
  if (w.cursor_row == 1) {
    --w.first_entry;
    return Move(PickDraw::kScrollDown);
  }
  --w.cursor_row;
  return Move(PickDraw::kCursor);
}

PickStep CursorDown(Window& w) {
  if (w.current() >= w.count) {
    if (w.count != w.rows) return Move(PickDraw::kNothing);
    w.first_entry = 1;
    w.cursor_row = 1;
    return Move(PickDraw::kAll);
  }
  if (w.cursor_row >= w.rows) {
    ++w.first_entry;
    return Move(PickDraw::kScrollUp);
  }
  ++w.cursor_row;
  return Move(PickDraw::kCursor);
}

// Moves a full page on but never past the last full page, and the cursor keeps its screen row.
// With 25 entries on 10 rows, first entry 11 would become 21, which shows only 5 entries, so it is
// pulled back to 16.
PickStep NextPage(Window& w) {
  if (w.first_entry + w.rows - 1 >= w.count) return Move(PickDraw::kNothing);
  w.first_entry += w.rows;
  if (w.first_entry + w.rows - 1 > w.count) w.first_entry = w.count - w.rows + 1;
  return Move(PickDraw::kAll);
}

PickStep PreviousPage(Window& w) {
  if (w.first_entry == 1) return Move(PickDraw::kNothing);
  w.first_entry = w.first_entry - w.rows < 1 ? 1 : w.first_entry - w.rows;
  return Move(PickDraw::kAll);
}

PickStep FirstEntry(Window& w) {
  if (w.first_entry == 1 && w.cursor_row == 1) return Move(PickDraw::kNothing);
  w.first_entry = 1;
  w.cursor_row = 1;
  return Move(PickDraw::kAll);
}

// Puts the last entry on the last row: 25 entries on 10 rows give first entry 16 and cursor row
// 10.
PickStep LastEntry(Window& w) {
  if (w.first_entry + w.rows - 1 >= w.count && w.cursor_row == w.rows) return Move(PickDraw::kNothing);
  w.first_entry = w.count - w.rows + 1;
  w.cursor_row = w.rows;
  return Move(PickDraw::kAll);
}

// The entry text for list row k, fitted to the row so that a short entry leaves nothing
// behind from the row's previous text and a long one never covers the frame.
std::string EntryText(const std::vector<std::string>& entries, int index, int width) {
  // The vector may hold fewer entries than w.count says, so the index is checked against its real
  // size and a missing entry gives a blank row.
  if (index < 1 || index > static_cast<int>(entries.size())) return std::string(static_cast<size_t>(width), ' ');
  return text::FitWhole(entries[static_cast<size_t>(index - 1)], width);
}

// Draws the list for one run. It holds references only, so the window copy and both vectors must
// outlive it, and it sees each change a step makes to the window. DrawCursor may itself move the
// window's position.
class PickListView {
 public:
  PickListView(WindowStack& windows, MessageLine& msg, Window& w,
               const std::vector<std::string>& entries, const std::vector<std::string>& helps)
      : con_(windows.con()), msg_(msg), colours_(windows.colours()), w_(w), entries_(entries), helps_(helps) {}

  // Prints in the current colour, so the caller sets plain or cursor colours first. Row k lies k
  // rows below the frame's top line.
  void DrawRow(int k) {
    con_.Locate(w_.top + k, w_.left + 1);
    con_.ShowCursor(false);
    const int index = w_.first_entry + k - 1;
    int width = w_.width;
    // Row 1 gets the letter A (64 + 1). Letter and bar take two columns from the entry, which is
    // why Scroll starts at left + 3 in a lettered list.
    if (w_.lettered) {
      // The bar graphic is printed on its own: the entry's first byte could pass as its trail.
      con_.Print(std::string(1, static_cast<char>(64 + k)) + "\x96");
      width -= 2;
    }
    con_.Print(index <= w_.count ? EntryText(entries_, index, width)
                                 : std::string(static_cast<size_t>(width > 0 ? width : 0), ' '));
  }

  void DrawRows() {
    con_.Colour(colours_.entry_fg, colours_.entry_bg);
    for (int k = 1; k <= w_.rows; ++k) DrawRow(k);
  }

  void DrawCursor() {
    if (w_.count == 0) return;
    // A cursor beyond the end, as one kept from a longer list can be, is moved to the last entry;
    // the whole page changes with it and is redrawn.
    if (w_.current() > w_.count) {
      w_.first_entry = w_.count - w_.rows + 1;
      w_.cursor_row = w_.rows;
      DrawRows();
    }
    con_.Colour(colours_.cursor_fg, colours_.cursor_bg);
    DrawRow(w_.cursor_row);

    // The whole side column is repainted first, which wipes the marker from its previous place.
    con_.Colour(colours_.side_fg, colours_.side_bg);
    for (int row = w_.top + 1; row < w_.bottom; ++row) {
      con_.Locate(row, w_.right);
      con_.Print("\x87");
    }
    // Where the cursor stands in the whole list, rounded half to even as the marker always was.
    long m = std::lrint(static_cast<float>(w_.current()) / w_.ratio);
    // Early entries of a long list can round to 0: entry 1 with ratio 4 gives 0.25, so the marker
    // is held on row 1.
    if (m < 1) m = 1;
    if (m > w_.rows) m = w_.rows;
    con_.Colour(4, 0);
    con_.Locate(w_.top + static_cast<int>(m), w_.right);
    con_.Print("\x87");

    if (w_.help_row != 0) {
      const int i = w_.current();
      const std::string* help = i >= 1 && i <= static_cast<int>(helps_.size()) ? &helps_[static_cast<size_t>(i - 1)] : nullptr;
      // A missing help text clears the row; shown as a message it would keep the old text.
      if (help == nullptr || help->empty())
        msg_.ClearLines(w_.help_row, w_.help_row);
      else
        msg_.ShowMessage(*help, w_.help_row, 7, 1);
    }
  }

  // Resets attributes only and leaves the characters alone; this removes the bar from its old row
  // before DrawCursor paints the new one.
  void ResetBar() {
    con_.screen().ColourBlock(w_.top + 1, w_.left + 1, w_.bottom - 1, w_.right - 1, colours_.entry_fg);
  }

  // The list area's characters move one row, leaving the letters of a lettered list in place.
  void Scroll(bool up) {
    const int c = w_.lettered ? w_.left + 3 : w_.left + 1;
    const int width = w_.right - c, count = w_.rows - 1;
    // Cells are numbered from 0 across the rows: row 2, column 3 is cell 82.
    auto cell = [](int row, int col) { return (row - 1) * Screen::kCols + (col - 1); };
    // Each copy starts at the end the rows move towards, so a row is read before it is
    // overwritten. Only character codes move; the bar's colours stay on the edge row, where
    // DrawCursor then prints the entry that came into view.
    if (up)
      con_.screen().CopyRowsDown(cell(w_.top + 2, c), cell(w_.top + 1, c), width, count);
    else
      con_.screen().CopyRowsUp(cell(w_.bottom - 2, c), cell(w_.bottom - 1, c), width, count);
  }

  void Apply(PickDraw draw) {
    switch (draw) {
      case PickDraw::kNothing: return;
      case PickDraw::kCursor: ResetBar(); break;
      case PickDraw::kScrollDown: Scroll(false); break;
      case PickDraw::kScrollUp: Scroll(true); break;
      case PickDraw::kAll: DrawRows(); break;
    }
    DrawCursor();
  }

 private:
  Console& con_;
  MessageLine& msg_;
  const WindowColours& colours_;
  Window& w_;
  const std::vector<std::string>& entries_;
  const std::vector<std::string>& helps_;
};

}  // namespace

PickStep PickListStep(Window& w, std::string_view key, bool shift) {
  if (key.empty()) return Move(PickDraw::kNothing);
  const uint8_t c1 = static_cast<uint8_t>(key[0]);
  if (w.lettered && key.size() == 1 && c1 >= 'A' && c1 < static_cast<uint8_t>(w.letter_limit)) {
    const int row = c1 - 'A' + 1;
    // The letter counts from the page shown: with first entry 11, C picks entry 13. A letter whose
    // row has no entry goes on to the tests below. The choice ends with z even if the set lacks
    // it.
    if (w.first_entry + row - 1 <= w.count) {
      w.cursor_row = row;
      return End('z');
    }
  }
  if (key.size() == 2 && c1 == 0) {
    const uint8_t code = static_cast<uint8_t>(key[1]);
    if (code >= key::kF1 && code < key::kF1 + 10) {
      // F1 to F9 give 1 to 9, and F10 gives 0 through the remainder.
      const char digit = static_cast<char>('0' + (code - key::kF1 + 1) % 10);
      return Has(w, digit) ? End(digit) : Move(PickDraw::kNothing);
    }
    switch (code) {
      case key::kUp:
        if (shift && Has(w, 'a')) return End('a');
        // Tested before the move, so a set with u leaves the list at the first entry instead of
        // wrapping.
        if (Has(w, 'u') && w.current() == 1) return End('u');
        return CursorUp(w);
      case key::kDown:
        if (shift && Has(w, 'b')) return End('b');
        if (Has(w, 'o') && w.current() == w.count) return End('o');
        return CursorDown(w);
      case key::kRollUp: return shift ? FirstEntry(w) : NextPage(w);
      case key::kRollDown: return shift ? LastEntry(w) : PreviousPage(w);
      case key::kIns: return Has(w, 'i') ? End('i') : Move(PickDraw::kNothing);
      case key::kDel: return Has(w, 'd') ? End('d') : Move(PickDraw::kNothing);
      case key::kHelp: return Has(w, 'h') ? End('h') : Move(PickDraw::kNothing);
      case key::kLeft: return Has(w, 'l') ? End('l') : Move(PickDraw::kNothing);
      case key::kRight: return Has(w, 'r') ? End('r') : Move(PickDraw::kNothing);
      default: return Move(PickDraw::kNothing);
    }
  }
  if (key.size() != 1) return Move(PickDraw::kNothing);
  const char k = key[0];
  if (k == '\r' && Has(w, 'z')) return End('z');
  if (k == ' ' && Has(w, 's')) return End('s');
  if (k == '\x1b' && Has(w, 'e')) return End('e');
  if (k == '\t' && Has(w, 't')) return End('t');
  // The stored set is blank-padded, so a space ends every list by this rule.
  const std::string upper = text::UpperSjis(key);
  // Command letters in the set are lower case, so a typed h is looked up as H and cannot pass for
  // HELP. A typed digit does match and ends like its function key.
  if (w.key_set.find(upper) != std::string::npos) return End(upper[0]);
  return Move(PickDraw::kNothing);
}

PickResult RunPickList(WindowStack& windows, MessageLine& msg, const std::vector<std::string>& entries,
                       const std::vector<std::string>& helps, std::string_view title,
                       std::string_view help_line) {
  Window& top = windows.Top();
  Console& con = windows.con();
  Window w = top;  // worked on as a copy, written back when the list ends
  PickListView view(windows, msg, w, entries, helps);

  DrawFrame(con, windows.colours(), w.top, w.left, w.bottom, w.right, title, help_line);
  // Blacks out the graphics behind the whole frame, converting cells to pixels: columns 5 to 20
  // become x 32 to 159.
  con.Box(8 * (w.left - 1), 16 * (w.top - 1), 8 * w.right - 1, 16 * w.bottom - 1, 0, true);
  view.DrawRows();
  view.DrawCursor();

  char ending = 0;
  while (ending == 0) {
    const std::string key = WaitKey(con);
    // The key string does not carry SHIFT, so its state is read right after the key arrives.
    const bool shift = con.ShiftHeld();
    const PickStep step = PickListStep(w, key, shift);
    view.Apply(step.draw);
    ending = step.ending;
  }
  // A row letter moves the cursor but asks for no drawing, so this final pass is what shows the
  // bar on the chosen row.
  view.DrawRows();
  view.DrawCursor();
  top.first_entry = w.first_entry;
  top.cursor_row = w.cursor_row;
  return PickResult{w.current(), ending};
}

}  // namespace tui
