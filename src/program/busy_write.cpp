#include "program/busy_write.h"

#include "store/dish_table.h"
#include "text/sjis.h"

namespace program {

bool WriteOrAskAgain(Program& p, const std::function<void()>& write) {
  for (;;) {
    try {
      write();
      return true;
    } catch (const store::StoreBusy&) {
      if (!p.msg.AskYesNo(text::sjis::Sj(u8"データベースが他で使用中です. もう一度書き込みますか."), 24))
        return false;
    }
  }
}

}  // namespace program
