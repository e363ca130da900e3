#include "browse/delete_renumber.h"

#include <optional>

#include "browse/build_dish_list.h"
#include "browse/list_view.h"
#include "browse/other_writer.h"
#include "store/dish_side_rows.h"
#include "store/renumber.h"
#include "text/sjis.h"

namespace browse {

using session::Outcome;
using text::sjis::Sj;

Outcome DeleteDish(session::Program& p) {
  if (p.list.empty()) return Outcome::kRedrawFrame;
  // The dish asked about is the one on the screen, deleted by its row: another program may
  // renumber or delete it while the question waits.
  const std::optional<store::DishRow> shown = browse::DishUnderCursor(p);
  if (!shown) return Outcome::kRedrawFrame;  // changed or gone already; the list has been built again
  if (!p.msg.AskYesNo(Sj(u8"削除してもいいですか."), 24)) return Outcome::kRedrawFrame;
  bool deleted = false;
  {
    // The dish's history and mark go with it, or neither does.
    store::DishTable::Transaction work(*p.table);
    deleted = p.table->DeleteRow(*shown);
    if (deleted) store::ForgetDish(*p.table, shown->dish.number);
    work.Commit();
  }
  if (deleted) {
    p.list.EraseCurrent();
    p.record_count = p.table->Count();
  } else {
    RefuseChangedElsewhere(p);
  }
  browse::DrawListRows(p);
  return Outcome::kRedrawFrame;
}

Outcome SortAndRenumber(session::Program& p) {
  // Numbers are 16-bit: a larger table (possible only when written by other means) cannot be
  // renumbered, and half of it must not be.
  if (p.table->Count() > store::kMaxInt) {
    p.msg.Acknowledge(Sj(u8"献立が 32767 件を超えているため並べ替えできません."), 24);
    return Outcome::kRedrawFrame;
  }
  p.msg.ShowWait(Sj(u8"データ並替中"), 24);
  store::Renumber(*p.table);
  p.msg.ShowWait("", 24);
  browse::RedrawListFrame(p);
  BuildDishList(p, 24);
  browse::DrawListRows(p);
  return Outcome::kRedrawFrame;
}

}  // namespace browse
