#include "exchange/shopping_command.h"

#include <algorithm>
#include <string>
#include <vector>

#include "browse/list_view.h"
#include "edit/master_select.h"
#include "exchange/csv_commands.h"
#include "store/marks.h"
#include "store/plan.h"
#include "store/master_list.h"
#include "store/shopping_list.h"
#include "tui/pick_list.h"
#include "text/sjis.h"
#include "text/text.h"

namespace exchange {
namespace {

using text::sjis::Sj;

constexpr int kRow = 24, kWindowTop = 4, kRowLimit = 12;
// A row: a blank, the ingredient (20) and " ×" with a count of up to four digits.
constexpr int kEntryWidth = 1 + store::kIngredientWidth + 7;

// The ingredient list in its order; a list that cannot be read is reported, and the shopping
// list then follows the dishes alone.
std::vector<std::string> ShelfOrder(program::Program& p) {
  store::MasterList list(store::kZairyouKind);
  const store::Status st = edit::LoadMaster(p, p.settings.zairyou_file, store::kZairyouKind, list);
  if (!st.ok()) p.msg.Acknowledge(st.message(), kRow);
  return list.entries;
}

// " [買い物]" on the left of the title bar and the number of dishes at its right.
std::string Title(int dishes, int frame_width) {
  const std::string left = Sj(u8" [買い物] ");
  const std::string right = std::to_string(dishes) + Sj(u8"品 ");
  const int gap = std::max(1, frame_width - static_cast<int>(left.size() + right.size()));
  return "10" + left + std::string(static_cast<size_t>(gap), ' ') + right;
}

std::vector<std::string> Entries(const std::vector<store::ShoppingRow>& rows) {
  std::vector<std::string> entries;
  entries.reserve(std::max<size_t>(rows.size(), 1));
  for (const store::ShoppingRow& r : rows) {
    std::string entry(1, ' ');
    entry += text::FitWhole(store::ShoppingRowText(r), kEntryWidth - 1);
    entries.push_back(std::move(entry));
  }
  // A window holds at least one row: marked dishes without a single ingredient say so.
  if (entries.empty()) entries.push_back(text::FitWhole(Sj(u8" (材料がありません)"), kEntryWidth));
  return entries;
}

// RET: the list to a file named in the export's prompt box. True when it was written.
bool WriteList(program::Program& p, std::string& typed, const std::vector<store::Dish>& dishes,
               const std::vector<store::ShoppingRow>& rows) {
  const std::optional<TypedFile> file =
      AskOutputFile(p, typed, u8"11出力するファイル名を入力してください.");
  if (!file) return false;
  p.msg.ShowWait(Sj(u8"出力中"), kRow);
  const std::string date = browse::FormatClock(p.con.Now()).first;
  const std::vector<store::PlannedDish> plan = store::ReadWeekPlan(*p.table, date);
  return WriteOutputFile(p, *file, store::ShoppingFile(date, dishes, plan, rows));
}

}  // namespace

void ShowShoppingList(program::Program& p) {
  const std::vector<store::Dish> dishes = store::ReadMarkedDishes(*p.table);
  if (dishes.empty()) {
    p.msg.Acknowledge(Sj(u8"印のついた献立がありません."), kRow);
    return;
  }
  const std::vector<store::ShoppingRow> rows = store::BuildShoppingList(dishes, ShelfOrder(p));
  const std::vector<std::string> entries = Entries(rows);
  const std::vector<std::string> helps(entries.size(),
                                       Sj(u8"11[RET]:ファイルに出力  [DEL]:印をすべて外す  [ESC]:閉じる"));

  const tui::Window& w = p.windows.Open(static_cast<int>(entries.size()), kWindowTop, 0, kEntryWidth,
                                        false, "zed", kRow, kRowLimit);
  const std::string title = Title(static_cast<int>(dishes.size()), w.right - w.left + 1);
  std::string typed = "KAIMONO.TXT ";
  bool cleared = false;
  for (;;) {
    const tui::PickResult r = tui::RunPickList(p.windows, p.msg, entries, helps, title, Sj(u8"01ESC:ｸﾛｰｽﾞ "));
    if (r.ending == 'e') break;
    if (r.ending == 'z' && WriteList(p, typed, dishes, rows)) break;
    if (r.ending == 'd' && p.msg.AskYesNo(Sj(u8"印をすべて外してもいいですか."), kRow)) {
      store::ClearMarks(*p.table);
      cleared = true;
      break;
    }
  }
  p.windows.Close();
  p.msg.ClearLines(kRow, kRow);
  if (cleared) browse::DrawListRows(p);
}

}  // namespace exchange
