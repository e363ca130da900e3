#include "exchange/shopping_command.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "browse/list_view.h"
#include "exchange/csv_commands.h"
#include "exchange/shopping_text.h"
#include "session/master_file.h"
#include "store/marks.h"
#include "store/master_list.h"
#include "store/plan.h"
#include "store/shelf.h"
#include "store/shopping_list.h"
#include "text/sjis.h"
#include "text/text.h"
#include "tui/keys.h"
#include "tui/pick_list.h"

namespace exchange {
namespace {

using text::sjis::Sj;

constexpr int kRow = 24, kWindowTop = 4, kRowLimit = 12;
// A row: a blank, the ingredient (20), " ×" with a count of up to five digits, and the mark
// " 常備" or " 済".
constexpr int kEntryWidth = 1 + store::kIngredientWidth + 8 + 5;
// The window's keys: RET, ESC, DEL, INS, Space, SHIFT with ↑ and ↓.
constexpr const char* kKeys = "zedisab";

// The ingredient list in its order; a list that cannot be read is reported, and the shopping
// list then follows the shelf order and the dishes alone.
std::vector<std::string> IngredientList(session::Program& p) {
  store::MasterList list(store::kZairyouKind);
  const store::Status st = session::LoadMaster(p, p.settings.zairyou_file, store::kZairyouKind, list);
  if (!st.ok()) p.msg.Acknowledge(st.message(), kRow);
  return std::move(list.entries);
}

// " [買い物]" on the left of the title bar and the number of dishes at its right.
std::string Title(int dishes, int frame_width) {
  const std::string left = Sj(u8" [買い物] ");
  const std::string right = std::to_string(dishes) + Sj(u8"品 ");
  const int gap = std::max(1, frame_width - static_cast<int>(left.size() + right.size()));
  return "10" + left + std::string(static_cast<size_t>(gap), ' ') + right;
}

// The window's list: its rows, which of them are crossed out for this list, and the entries
// that show them.
class ShoppingWindow {
 public:
  explicit ShoppingWindow(std::vector<store::ShoppingRow> rows)
      : rows_(std::move(rows)), crossed_(rows_.size(), false) {
    for (size_t i = 0; i < rows_.size(); ++i) entries_.push_back(Entry(i));
    // A window holds at least one row: marked dishes without a single ingredient say so.
    if (entries_.empty()) entries_.push_back(text::FitWhole(Sj(u8" (材料がありません)"), kEntryWidth));
  }

  const std::vector<std::string>& entries() const { return entries_; }
  bool has(size_t i) const { return i < rows_.size(); }

  // INS: a staple, or no longer one, for every list; a staple is never crossed out.
  void ToggleStaple(const store::DishTable& table, size_t i) {
    store::ShoppingRow& r = rows_[i];
    r.staple = !r.staple;
    store::SetStaple(table, r.name, r.staple);
    crossed_[i] = false;
    entries_[i] = Entry(i);
  }

  // Space: crossed out for this list, or no longer; a staple stays as it is.
  void ToggleCrossed(size_t i) {
    if (rows_[i].staple) return;
    crossed_[i] = !crossed_[i];
    entries_[i] = Entry(i);
  }

  // SHIFT ↑ or ↓: the row changes places with its neighbour here and in the stored order.
  // False at either end of the list.
  bool Move(store::DishTable& table, size_t i, store::ShelfMove move) {
    const bool up = move == store::ShelfMove::kUp;
    if (up ? i == 0 : i + 1 >= rows_.size()) return false;
    std::vector<std::string> shown;
    shown.reserve(rows_.size());
    for (const store::ShoppingRow& r : rows_) shown.push_back(r.name);
    store::MoveOnShelf(table, shown, i, move);
    const size_t j = up ? i - 1 : i + 1;
    std::swap(rows_[i], rows_[j]);
    std::swap(entries_[i], entries_[j]);
    const bool c = crossed_[i];
    crossed_[i] = crossed_[j];
    crossed_[j] = c;
    return true;
  }

  // The rows the file takes: neither staples nor crossed out.
  std::vector<store::ShoppingRow> ToBuy() const {
    std::vector<store::ShoppingRow> out;
    for (size_t i = 0; i < rows_.size(); ++i)
      if (!rows_[i].staple && !crossed_[i]) out.push_back(rows_[i]);
    return out;
  }

 private:
  std::string Entry(size_t i) const {
    std::string shown = ShoppingRowText(rows_[i]);
    if (rows_[i].staple)
      shown += Sj(u8" 常備");
    else if (crossed_[i])
      shown += Sj(u8" 済");
    std::string entry(1, ' ');
    entry += text::FitWhole(shown, kEntryWidth - 1);
    return entry;
  }

  std::vector<store::ShoppingRow> rows_;
  std::vector<bool> crossed_;
  std::vector<std::string> entries_;
};

// "NAME に書き出しました(材料 n)." with the name shortened to keep the line within 80 columns
// after the acknowledgement's "[RET:確認] ".
std::string WrittenMessage(const std::string& name, size_t rows) {
  const std::string rest = Sj(u8" に書き出しました(材料 ") + std::to_string(rows) + ").";
  const int room = 80 - static_cast<int>(Sj(u8"[RET:確認] ").size() + rest.size());
  return text::Shorten(name, room) + rest;
}

// RET: the list to a file named in the export's prompt box; a failed write asks again with
// the name typed. True when it was written.
bool WriteList(session::Program& p, std::string& typed, const store::ShoppingTally& tally,
               const ShoppingWindow& window) {
  for (;;) {
    const std::optional<TypedFile> file =
        AskOutputFile(p, typed, u8"11出力するファイル名を入力してください.");
    if (!file) return false;
    p.msg.ShowWait(Sj(u8"出力中"), kRow);
    const std::vector<store::ShoppingRow> rows = window.ToBuy();
    const std::string date = browse::FormatClock(p.con.Now()).first;
    const std::vector<store::PlannedDish> plan = store::ReadWeekPlan(*p.table, date);
    if (WriteOutputFile(p, *file, [&](const store::PieceWriter& write) { ShoppingFile(date, tally, plan, rows, write); })) {
      p.msg.Acknowledge(WrittenMessage(file->name, rows.size()), kRow);
      return true;
    }
  }
}

}  // namespace

session::Outcome ShowShoppingList(session::Program& p) {
  const store::ShoppingTally tally = store::TallyMarkedDishes(*p.table);
  if (tally.dish_count() == 0) {
    p.msg.Acknowledge(Sj(u8"印のついた献立がありません."), kRow);
    return session::Outcome::kRedrawFrame;
  }
  ShoppingWindow window(store::ShoppingRows(*p.table, tally, IngredientList(p)));
  const std::vector<std::string> helps(window.entries().size(),
                                       Sj(u8"11RET:出力 DEL:印解除 INS:常備 SPC:済 S+↑↓:移動 ESC:閉じる"));

  const tui::Window& w = p.windows.Open(static_cast<int>(window.entries().size()), kWindowTop, 0, kEntryWidth,
                                        false, kKeys, kRow, kRowLimit);
  const std::string title = Title(static_cast<int>(tally.dish_count()), w.right - w.left + 1);
  std::string typed = "KAIMONO.TXT ";
  bool cleared = false;
  for (;;) {
    const tui::PickResult r =
        tui::RunPickList(p.windows, p.msg, window.entries(), helps, title, Sj(u8"01ESC:ｸﾛｰｽﾞ "));
    const size_t i = static_cast<size_t>(r.index - 1);
    if (r.ending == 'e') break;
    if (r.ending == 'z' && WriteList(p, typed, tally, window)) break;
    if (r.ending == 'd' && p.msg.AskYesNo(Sj(u8"印をすべて外してもいいですか."), kRow)) {
      store::ClearMarks(*p.table);
      cleared = true;
      break;
    }
    if (!window.has(i)) continue;
    if (r.ending == 'i') window.ToggleStaple(*p.table, i);
    if (r.ending == 's') window.ToggleCrossed(i);
    // The bar goes with the row it moved, as the cursor keys move it.
    if (r.ending == 'a' && window.Move(*p.table, i, store::ShelfMove::kUp))
      tui::PickListStep(p.windows.Top(), tui::key::Special(tui::key::kUp), false);
    if (r.ending == 'b' && window.Move(*p.table, i, store::ShelfMove::kDown))
      tui::PickListStep(p.windows.Top(), tui::key::Special(tui::key::kDown), false);
  }
  p.windows.Close();
  p.msg.ClearLines(kRow, kRow);
  if (cleared) browse::DrawListRows(p);
  return session::Outcome::kRedrawFrame;
}

}  // namespace exchange
