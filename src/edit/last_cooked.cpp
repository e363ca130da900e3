#include "edit/last_cooked.h"

#include <optional>

#include "browse/build_dish_list.h"
#include "browse/list_view.h"
#include "program/busy_write.h"
#include "store/cooking_log.h"
#include "tui/numeric_editor.h"
#include "text/sjis.h"

namespace edit {

using text::sjis::Sj;

store::Dish WithLastCooked(store::Dish stored, const std::string& hizuke) {
  stored.hizuke = hizuke;
  stored.check = 0;
  stored.Normalize();
  return stored;
}

void EnterLastCooked(program::Program& p) {
  if (p.list.empty()) return;
  // The date goes to the row read here, and only while it is still this dish: another
  // program may renumber or delete dishes while the date is typed.
  const std::optional<store::DishRow> dish = browse::DishUnderCursor(p);
  if (!dish) return;  // gone; the list has been built again
  constexpr int kRow = 19, kCol = 72;
  p.con.Colour(7);
  p.con.Locate(kRow, kCol);
  p.con.Print(p.current.hizuke);
  p.msg.ShowMessage(Sj(u8"10 最後に調理した日付を入力します. YYMMDD形式"), 24, p.palette.slot[7],
                    p.palette.slot[4]);

  std::string date = p.current.hizuke;
  const tui::Field field{kRow, kCol, p.widths.hizuke, 0, 6};
  const char ending = tui::EditNumber(p.con, field, date, "zeuodpntlh");
  p.con.ShowCursor(false);
  if (ending != 'e') {
    const store::Dish d = WithLastCooked(dish->dish, date);
    bool written = true;
    const bool done = program::WriteOrAskAgain(p, [&] {
      store::DishTable::Transaction work(*p.table);
      written = p.table->UpdateRow(*dish, d);
      if (written) store::CookingLog(*p.table).Add(d.number, d.hizuke);
      work.Commit();
    });
    if (done && !written) browse::RefuseChangedElsewhere(p);
  }
  p.msg.ClearLines(24, 24);
  browse::DrawListRows(p);
}

}  // namespace edit
