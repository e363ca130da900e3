#include "edit/last_cooked.h"

#include <optional>

#include "browse/list_view.h"
#include "browse/other_writer.h"
#include "store/cooked_day.h"
#include "text/sjis.h"
#include "tui/numeric_editor.h"

namespace edit {

using text::sjis::Sj;

store::Dish WithLastCooked(store::Dish stored, const std::string& hizuke) {
  stored.hizuke = hizuke;
  stored.check = 0;
  stored.Normalize();
  return stored;
}

CookedWrite WriteCooked(session::Program& p, std::span<const store::CookedEntry> entries) {
  bool written = false;
  if (!browse::WriteOrAskAgain(p, [&] { written = store::RecordCooked(*p.table, entries); }))
    return CookedWrite::kGivenUp;
  if (written) return CookedWrite::kWritten;
  browse::RefuseChangedElsewhere(p);
  return CookedWrite::kRefused;
}

session::Outcome EnterLastCooked(session::Program& p) {
  if (p.list.empty()) return session::Outcome::kRedrawFrame;
  // The dish on the screen, read again: shown, edited and written from this one read, and
  // written only while its row still holds the number and name drawn.
  const std::optional<store::DishRow> dish = browse::DishUnderCursor(p);
  if (!dish) return session::Outcome::kRedrawFrame;  // changed or gone; the list has been built again
  constexpr int kRow = 19, kCol = 72;
  std::string date = dish->dish.hizuke;
  p.con.Colour(7);
  p.con.Locate(kRow, kCol);
  p.con.Print(date);
  p.msg.ShowMessage(Sj(u8"10 最後に調理した日付を入力します. YYMMDD形式"), 24, p.palette.slot[7],
                    p.palette.slot[4]);

  const tui::Field field{kRow, kCol, p.widths.hizuke, 0, 6};
  const char ending = tui::EditNumber(p.con, field, date, "zeuodpntlh");
  p.con.ShowCursor(false);
  if (ending != 'e') {
    const store::CookedEntry entry{.read = *dish, .record = WithLastCooked(dish->dish, date)};
    WriteCooked(p, {&entry, 1});
  }
  p.msg.ClearLines(24, 24);
  browse::DrawListRows(p);
  return session::Outcome::kRedrawFrame;
}

session::Outcome CookedToday(session::Program& p) {
  if (p.list.empty()) return session::Outcome::kRedrawFrame;
  const std::optional<store::DishRow> dish = browse::DishUnderCursor(p);
  if (!dish) return session::Outcome::kRedrawFrame;  // changed or gone; the list has been built again
  const std::string today = store::HizukeOf(browse::FormatClock(p.con.Now()).first);
  if (!p.msg.AskYesNo(Sj(u8"最終日を今日(") + today + Sj(u8")にしてもいいですか."), 24)) return session::Outcome::kRedrawFrame;
  const store::CookedEntry entry{.read = *dish, .record = WithLastCooked(dish->dish, today), .unmark = true};
  if (WriteCooked(p, {&entry, 1}) == CookedWrite::kWritten) {
    browse::RefreshCurrentDish(p);
  } else {
    browse::DrawListRows(p);
  }
  return session::Outcome::kRedrawFrame;
}

}  // namespace edit
