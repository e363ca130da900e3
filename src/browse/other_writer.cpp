/*
 * Recovers from another program's database use, by rebuilding the list after a notice or by
 * repeating a blocked write.
 */
#include "browse/other_writer.h"

#include "browse/build_dish_list.h"
#include "store/dish_table.h"
#include "text/sjis.h"

namespace browse {

using text::sjis::Sj;

void RebuildForOtherWriter(session::Program& p, std::string_view message) {
  p.msg.Acknowledge(message, 24);
  p.record_count = p.table->Count();
  BuildDishList(p, 24);
}

void RefuseChangedElsewhere(session::Program& p) {
  RebuildForOtherWriter(p, Sj(u8"他で変更されたため保存しません."));
}

bool WriteOrAskAgain(session::Program& p, const std::function<void()>& write) {
  for (;;) {
    try {
      // Each retry calls write again from its start, so it must tolerate having been cut short by
      // StoreBusy.
      write();
      return true;
    } catch (const store::StoreBusy&) {
      if (!p.msg.AskYesNo(Sj(u8"データベースが他で使用中です. もう一度書き込みますか."), 24)) return false;
    }
  }
}

}  // namespace browse
