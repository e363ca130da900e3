// Pop-up windows in a real terminal: the ingredient pick list of 1,000 entries that Z opens, and
// the F1 menu. For each key the output is replayed on a copy of the screen as it stood before,
// filled with a character the program never sends, so the rows the key's output wrote show; they
// are compared with the rows the key changes by the pick list's rules (the old and the new
// cursor row, the rows of the scroll marker, the help row), since a cursor bar that moves changes
// colours only, which the screen model does not keep.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <stdexcept>

#include "bench.h"
#include "store/dish_table.h"
#include "store/shopping_list.h"
#include "store/table_sql.h"
#include "text/sjis.h"
#include "text/text.h"

namespace bench {
namespace {

using text::sjis::Sj;

// What xterm sends for the keys once curses has set application cursor keys (keypad mode).
constexpr const char* kDown = "\033OB";
constexpr const char* kF1 = "\033OP";
constexpr const char* kPageDown = "\033[6~";  // ROLL UP
constexpr const char* kF8 = "\033[19~";
constexpr const char* kShiftDown = "\033[1;2B";

// A window as the pick list lays it out: its title bar row, its list rows and its entries.
struct Geometry {
  int top = 4, rows = 12, count = 1;
  int help_row = 0;  // 0: the list shows no help texts

  // The list row (1 to rows) of the scroll marker for entry i.
  int Marker(int i) const {
    const float ratio = static_cast<float>(count) / static_cast<float>(rows);
    const long m = std::lrint(static_cast<float>(i) / ratio);
    return static_cast<int>(std::clamp(m, 1L, static_cast<long>(rows)));
  }
  // The screen rows a ↓ changes from entry i shown on list row k.
  std::set<int> ChangedByDown(int i, int k) const {
    std::set<int> rows_changed = {top + Marker(i), top + Marker(i + 1)};
    if (k < rows) {
      rows_changed.insert({top + k, top + k + 1});  // the bar moves: colours only
    } else {
      for (int r = 1; r <= rows; ++r) rows_changed.insert(top + r);  // every entry moves up
    }
    if (help_row != 0) rows_changed.insert(help_row);
    return rows_changed;
  }
};

const std::string kFill = "\xC2\xA4";  // U+00A4, which Shift-JIS has not, so the program never sends it

// The screen rows (1-25) that output writes to when it follows the screen before.
std::set<int> RowsWritten(const VtScreen& before, std::string_view output) {
  VtScreen probe = before;
  std::string fill = "\0337";  // the cursor is kept: the output may move relative to it
  for (int r = 1; r <= kRows; ++r) {
    fill += Format("\033[%d;1H", r);
    for (int c = 0; c < kCols; ++c) fill += kFill;
  }
  fill += "\0338";
  probe.Feed(fill);
  probe.Feed(output);
  std::string untouched;
  for (int c = 0; c < kCols; ++c) untouched += kFill;
  std::set<int> rows;
  for (int r = 1; r <= kRows; ++r)
    if (probe.RowText(r) != untouched) rows.insert(r);
  return rows;
}

std::string RowList(const std::set<int>& rows) {
  std::string out;
  for (const int r : rows) {
    if (!out.empty()) out += ',';
    out += std::to_string(r);
  }
  return out.empty() ? "none" : out;
}

// One key sent and its whole output read, with the rows that output wrote.
struct KeyOutput {
  size_t bytes = 0;
  std::set<int> rows;
};

KeyOutput Press(PtySession& t, const char* key) {
  const VtScreen before = t.screen();
  t.TakeOutput();
  t.Send(key);
  t.Settle(150, 5000);
  const std::string out = t.TakeOutput();
  return {out.size(), RowsWritten(before, out)};
}

// Keys of one kind: bytes per key and the rows written beyond those the keys change.
struct KeyRun {
  size_t keys = 0, bytes = 0, most_rows = 0, most_changed = 0;
  std::set<int> extra;  // rows some key wrote although it did not change them

  void Add(const KeyOutput& k, const std::set<int>& changed) {
    ++keys;
    bytes += k.bytes;
    most_rows = std::max(most_rows, k.rows.size());
    most_changed = std::max(most_changed, changed.size());
    for (const int r : k.rows)
      if (changed.count(r) == 0) extra.insert(r);
  }
  double PerKey() const { return keys == 0 ? 0 : static_cast<double>(bytes) / static_cast<double>(keys); }
  std::string Rows() const {
    return Format("at most %zu rows written (%zu change)", most_rows, most_changed) +
           (extra.empty() ? "" : ", also rows " + RowList(extra));
  }
};

// The ingredient file: 1,000 entries of short ASCII words or full-width texts, as the data set.
std::vector<std::string> Ingredients(bool ascii) {
  static const char8_t* const kWide[] = {u8"じゃがいも", u8"玉ねぎ", u8"人参", u8"豚肉", u8"鶏肉", u8"豆腐", u8"卵"};
  static const char* const kShort[] = {"potato", "onion", "carrot", "pork", "chicken", "tofu", "egg"};
  static const char8_t* const kDigits[] = {u8"０", u8"１", u8"２", u8"３", u8"４", u8"５", u8"６", u8"７", u8"８", u8"９"};
  std::vector<std::string> entries;
  for (int i = 1; i <= 1000; ++i) {
    std::string e;
    if (ascii) {
      e = std::string(kShort[i % 7]) + " " + std::to_string(i);
    } else {
      e = Sj(kWide[i % 7]);
      for (const char c : text::ZeroPad(i, 4)) e += Sj(kDigits[c - '0']);
    }
    entries.push_back(text::AlignLeft(e, 20));
  }
  return entries;
}

void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary);
  for (const std::string& l : lines) out << l << "\r\n";
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

bool RowHolds(const PtySession& t, int r, const std::string& sjis) {
  return t.screen().RowText(r).find(text::sjis::ToUtf8(sjis)) != std::string::npos;
}

}  // namespace

void PickListKeys(const Setup& s) {
  constexpr int kPages = 10, kInPage = 11, kScrolls = 24;
  const bool ascii = s.data == "ascii";
  const std::string folder = RunFolder(s, "pick");
  const std::vector<std::string> entries = Ingredients(ascii);
  WriteLines(folder + "/MIZORAN.ZAI", entries);
  PtySession t(s.bansan, folder, kRows, kCols);
  AwaitListScreen(t);
  t.KeepOutput(true);
  const Geometry g{4, 12, 1000, 0};

  const KeyOutput open = Press(t, "Z");
  if (!RowHolds(t, g.top + 1, entries[0]) || !RowHolds(t, g.top + g.rows, entries[11]))
    throw std::runtime_error("Z showed no pick list; row 5: \"" + t.screen().RowText(5) + "\"");
  // Ten pages on, where the scroll marker moves from its first row to its second (entry 125),
  // so one of the keys within the page moves it too.
  for (int n = 0; n < kPages; ++n) Press(t, kPageDown);
  int entry = 1 + kPages * g.rows;
  if (!RowHolds(t, g.top + 1, entries[static_cast<size_t>(entry - 1)]))
    throw std::runtime_error("ROLL UP did not page the list on");
  KeyRun in_page, scrolling;
  for (int k = 1; k <= kInPage; ++k, ++entry) in_page.Add(Press(t, kDown), g.ChangedByDown(entry, k));
  for (int n = 0; n < kScrolls; ++n, ++entry) scrolling.Add(Press(t, kDown), g.ChangedByDown(entry, g.rows));
  const int first = entry - g.rows + 1;
  if (!RowHolds(t, g.top + 1, entries[static_cast<size_t>(first - 1)]) ||
      !RowHolds(t, g.top + g.rows, entries[static_cast<size_t>(entry - 1)]))
    throw std::runtime_error("after the keys the list does not show entries " + std::to_string(first) + " to " +
                             std::to_string(entry));
  t.Send("\033");  // ESC closes the list and leaves the condition as it was
  t.Settle(300, 3000);
  EndCleanly(t, {});

  // What two rows cost as the terminal got them when the list opened.
  const double two_rows = 2.0 * static_cast<double>(open.bytes) / static_cast<double>(std::max<size_t>(1, open.rows.size()));
  const bool kept = in_page.extra.empty() && scrolling.extra.empty() && in_page.PerKey() <= two_rows;
  // Format's buffer is short: the line is made of pieces.
  Report(s, Format("pick list of 1,000 %s ingredients: down within the page %.1f bytes/key vs 2 rows as Z drew "
                   "them (%zu bytes for %zu rows) %.0f bytes = %.2fx (target <= 1x, and no row written that does "
                   "not change), ",
                   ascii ? "ASCII" : "full-width", in_page.PerKey(), open.bytes, open.rows.size(), two_rows,
                   in_page.PerKey() / two_rows) +
                in_page.Rows() + Format("; scrolling %.1f bytes/key, ", scrolling.PerKey()) + scrolling.Rows(),
         kept);
}

void MenuKeys(const Setup& s) {
  PtySession t(s.bansan, RunFolder(s, "menu"), kRows, kCols);
  AwaitListScreen(t);
  t.KeepOutput(true);
  // Menu 1: five entries, lettered, at row 4, help texts on row 24; it opens on entry 1.
  const Geometry g{4, 5, 5, 24};
  const std::vector<std::string> helps = {
      Sj(u8"新しい献立データを入力します."), Sj(u8"反転表示している献立データを修正します."),
      Sj(u8"反転表示している献立データを削除します."),
      Sj(u8"献立データを献立名・ジャンル・ブック・ページで並べ替え、Num.を更新します."), Sj(u8"『晩餐帳簿』を終了する.")};

  const KeyOutput open = Press(t, kF1);
  if (!RowHolds(t, 24, helps[0])) throw std::runtime_error("F1 showed no menu; row 24: \"" + t.screen().RowText(24) + "\"");
  // The frame and its rows, the marked title on the menu bar, the help text.
  std::set<int> opened = {1, g.help_row};
  for (int r = g.top; r <= g.top + g.rows + 1; ++r) opened.insert(r);
  KeyRun opening, moving;
  opening.Add(open, opened);
  for (int k = 1; k < g.rows; ++k) {
    moving.Add(Press(t, kDown), g.ChangedByDown(k, k));
    if (!RowHolds(t, 24, helps[static_cast<size_t>(k)]))
      throw std::runtime_error("down in the menu did not reach entry " + std::to_string(k + 1));
  }
  t.Send("\033");  // ESC closes the menu
  t.Settle(300, 3000);
  EndCleanly(t, {});

  const bool kept = opening.extra.empty() && moving.extra.empty();
  Report(s, Format("menu F1 (target: no row written that does not change): opening %zu bytes, ", open.bytes) +
                opening.Rows() + Format("; down %.1f bytes/key, ", moving.PerKey()) + moving.Rows(),
         kept);
}

// F8's window over a hundred marked dishes: Shift+↓ moves the highlighted ingredient down one
// place, down the page; each key must write only the two rows that change places (with the bar
// and the scroll marker), never the frame or the screen behind the window.
void ShoppingMoveKeys(const Setup& s) {
  constexpr int kMarked = 100;
  const std::string folder = RunFolder(s, "shop-move");
  std::vector<store::ShoppingRow> shopping;
  {
    store::DishTable table(folder + "/MIZORAN.MIZ");
    store::TableSql mark(table, "INSERT INTO MARKED (NUMBER) VALUES (?1)");
    for (int i = 0; i < kMarked; ++i) mark.Bind(1, 1 + i * (kDishes / kMarked)).Run();
    shopping = store::ShoppingRows(table, store::TallyMarkedDishes(table), {});
  }
  const size_t count = shopping.size();
  if (count < 2) throw std::runtime_error("the marked dishes have fewer than two ingredients");
  PtySession t(s.bansan, folder, kRows, kCols);
  AwaitListScreen(t);
  t.KeepOutput(true);
  const int rows = static_cast<int>(std::min<size_t>(count, 12));
  const Geometry g{4, rows, static_cast<int>(count), 24};
  const KeyOutput open = Press(t, kF8);
  if (!RowHolds(t, g.top, Sj(u8"[買い物]"))) throw std::runtime_error("F8 showed no window; row 4: \"" + t.screen().RowText(4) + "\"");
  KeyRun moves;
  for (int k = 1; k < rows; ++k) moves.Add(Press(t, kShiftDown), g.ChangedByDown(k, k));
  // The first ingredient went down the page: the one below it now stands first.
  if (!RowHolds(t, g.top + 1, shopping[1].name) || !RowHolds(t, g.top + rows, shopping[0].name))
    throw std::runtime_error("Shift+Down did not move the first ingredient down the page; row 5: \"" +
                             t.screen().RowText(g.top + 1) + "\"");
  t.Send("\033");  // ESC closes the window
  t.Settle(300, 3000);
  EndCleanly(t, {});

  const double two_rows = 2.0 * static_cast<double>(open.bytes) / static_cast<double>(std::max<size_t>(1, open.rows.size()));
  const bool kept = moves.extra.empty() && moves.PerKey() <= two_rows;
  Report(s, Format("F8 move of one row (Shift+Down, %zu ingredients in %d rows): %.1f bytes/key vs 2 rows as F8 drew "
                   "them %.0f bytes = %.2fx (target <= 1x, and no row written outside the window's that change), ",
                   count, rows, moves.PerKey(), two_rows, moves.PerKey() / two_rows) +
                moves.Rows(),
         kept);
}

}  // namespace bench
