#include "browse/delete_renumber.h"

#include "browse/list_view.h"
#include "browse/build_dish_list.h"
#include "store/dish_side_rows.h"
#include "store/renumber.h"
#include "tui/sjis.h"

namespace browse {

using tui::sjis::Sj;

void DeleteDish(program::Program& p) {
  if (p.list.empty()) return;
  browse::RefreshCurrentDish(p);  // makes the current dish the table's current record
  if (!p.msg.AskYesNo(Sj(u8"削除してもいいですか."), 24)) return;
  {
    // The dish's history and mark go with it, or neither does.
    const int number = p.list.current_number();
    store::DishTable::Transaction work(*p.table);
    p.table->Delete();
    store::ForgetDish(*p.table, number);
    work.Commit();
  }
  p.list.EraseCurrent();
  p.record_count = p.table->Count();
  browse::DrawListRows(p);
}

void SortAndRenumber(program::Program& p) {
  // Numbers are 16-bit: a larger table (possible only when written by other means) cannot be
  // renumbered, and half of it must not be.
  if (p.table->Count() > store::kMaxInt) {
    p.msg.Acknowledge(Sj(u8"献立が 32767 件を超えているため並べ替えできません."), 24);
    return;
  }
  p.msg.ShowWait(Sj(u8"データ並替中"), 24);
  store::Renumber(*p.table);
  p.msg.ShowWait("", 24);
  browse::RedrawListFrame(p);
  BuildDishList(p, 24);
  browse::DrawListRows(p);
}

}  // namespace browse
