#include "edit/cooking_history.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "browse/list_view.h"
#include "browse/other_writer.h"
#include "store/cooked_day.h"
#include "store/cooking_log.h"
#include "text/sjis.h"
#include "text/text.h"
#include "tui/pick_list.h"

namespace edit {

using text::sjis::Sj;

namespace {

constexpr int kRow = 24;
// Entries are the day with room around it, so that the title line holds the count.
constexpr int kEntryWidth = 16, kRowLimit = 12, kWindowTop = 4;

std::string Entry(const std::string& day) { return "   " + day + "   "; }

}  // namespace

session::Outcome ShowCookingHistory(session::Program& p) {
  if (p.list.empty()) return session::Outcome::kRedrawFrame;
  // The dates shown are those of the dish on the screen, and a DEL takes one away only while
  // the number under the cursor is still that dish's.
  const std::optional<store::DishRow> opened = browse::DishUnderCursor(p);
  if (!opened) return session::Outcome::kRedrawFrame;  // changed or gone; the list has been built again
  const int number = opened->dish.number;
  store::CookingLog log(*p.table);
  std::vector<std::string> days = log.Days(number);
  if (days.empty()) {
    p.msg.Acknowledge(Sj(u8"調理記録がありません."), kRow);
    return session::Outcome::kRedrawFrame;
  }
  bool changed = false;
  int at = 1;  // the entry under the cursor when the window opens
  while (!days.empty()) {
    std::vector<std::string> entries;
    for (const std::string& day : days) entries.push_back(Entry(day));
    tui::Window& w = p.windows.Open(static_cast<int>(entries.size()), kWindowTop, 0, kEntryWidth,
                                    false, "zed", 0, kRowLimit);
    // After a removal the cursor stays at its place, on the last page when the list got shorter.
    at = std::min(at, w.count);
    w.first_entry = std::max(1, std::min(at, w.count - w.rows + 1));
    w.cursor_row = at - w.first_entry + 1;
    const std::string title = Sj(u8"10 [調理記録] ") + text::AlignRight(static_cast<int>(days.size()), 5) + " ";
    tui::PickResult r;
    for (;;) {
      r = tui::RunPickList(p.windows, p.msg, entries, {}, title, Sj(u8"01DEL:削除 ESC:戻る "));
      if (r.ending != 'd' || p.msg.AskYesNo(Sj(u8"この日付を消してもいいですか."), kRow)) break;
    }
    p.windows.Close();
    if (r.ending != 'd') break;
    at = r.index;
    const std::string day = days[static_cast<size_t>(r.index - 1)];
    const std::optional<store::DishRow> row = browse::DishUnderCursor(p);
    if (!row) return session::Outcome::kRedrawFrame;  // changed or gone; the list has been built again
    store::Dish d = row->dish;
    bool refused = false;
    {
      // The date leaves the history and HIZUKE together, or neither changes; both only while
      // the row still is the dish whose dates are shown.
      store::DishTable::Transaction work(*p.table);
      refused = !p.table->StillHolds(*row);
      if (!refused) {
        log.Remove(number, day);
        days = log.Days(number);
      }
      if (!refused && store::CookedDay(d.hizuke) == day) {
        // The last-cooked date goes back to the newest one left.
        d.hizuke = days.empty() ? std::string(store::kHizukeWidth, ' ') : store::HizukeOf(days.front());
        refused = !p.table->UpdateRow(*row, d);
        changed = true;
      }
      if (!refused) work.Commit();
    }
    if (refused) {
      browse::RefuseChangedElsewhere(p);
      browse::DrawListRows(p);
      return session::Outcome::kRedrawFrame;
    }
  }
  p.msg.ClearLines(kRow, kRow);
  if (changed) browse::RefreshCurrentDish(p);
  return session::Outcome::kRedrawFrame;
}

}  // namespace edit
