#include "edit/last_cooked.h"

#include "browse/list_view.h"
#include "store/cooking_log.h"
#include "tui/numeric_editor.h"
#include "tui/sjis.h"

namespace edit {

using tui::sjis::Sj;

store::Dish WithLastCooked(store::Dish stored, const std::string& hizuke) {
  stored.hizuke = hizuke;
  stored.check = 0;
  stored.Normalize();
  return stored;
}

void EnterLastCooked(program::Program& p) {
  if (p.list.empty()) return;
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
    // The dish is found again by its number rather than trusting whatever record the table
    // last stood on.
    const store::Dish d = WithLastCooked(*browse::DishUnderCursor(p), date);
    store::DishTable::Transaction work(*p.table);
    p.table->Update(d);
    store::CookingLog(*p.table).Add(d.number, d.hizuke);
    work.Commit();
  }
  p.msg.ClearLines(24, 24);
  browse::DrawListRows(p);
}

}  // namespace edit
