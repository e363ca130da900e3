#include "browse/build_dish_list.h"

#include <utility>
#include <vector>

#include "tui/sjis.h"

namespace browse {

using tui::sjis::Sj;

void BuildDishList(program::Program& p, int notice_row) {
  p.msg.ShowWait(Sj(u8"データ読込み中"), notice_row);
  std::vector<int> numbers;
  const bool complete = CollectDishes(*p.table, p.conditions, numbers, program::kDishLimit);
  p.list.Rebuilt(std::move(numbers));
  p.msg.ShowWait("", notice_row);
  // Only a database written by other means can hold more; the list stops at its limit.
  if (!complete) p.msg.Acknowledge(Sj(u8"表示できるのは 9999 件までです. 残りは表示しません."), notice_row);
}

void RebuildForOtherWriter(program::Program& p, std::string_view message) {
  p.msg.Acknowledge(message, 24);
  p.record_count = p.table->Count();
  BuildDishList(p, 24);
}

void RefuseChangedElsewhere(program::Program& p) {
  RebuildForOtherWriter(p, Sj(u8"他で変更されたため保存しません."));
}

}  // namespace browse
