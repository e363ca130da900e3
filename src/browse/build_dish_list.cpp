#include "browse/build_dish_list.h"

#include <utility>
#include <vector>

#include "text/sjis.h"

namespace browse {

using text::sjis::Sj;

namespace {

// The list of these numbers, with the notice when some had no room.
void Show(program::Program& p, std::vector<int> numbers, bool complete, int notice_row) {
  p.list.Rebuilt(std::move(numbers));
  p.msg.ShowWait("", notice_row);
  // Only a database written by other means can hold more; the list stops at its limit.
  if (!complete) p.msg.Acknowledge(Sj(u8"表示できるのは 9999 件までです. 残りは表示しません."), notice_row);
}

}  // namespace

void BuildDishList(program::Program& p, int notice_row) {
  p.msg.ShowWait(Sj(u8"データ読込み中"), notice_row);
  std::vector<int> numbers;
  const bool complete = CollectDishes(*p.table, p.conditions, numbers, program::kDishLimit, p.order);
  Show(p, std::move(numbers), complete, notice_row);
}

void ListImported(program::Program& p, int notice_row, int imported) {
  if (p.order == store::ListOrder::kNumber) return BuildDishList(p, notice_row);
  p.msg.ShowWait(Sj(u8"データ読込み中"), notice_row);
  std::vector<int> passing;
  store::CollectDishes(*p.table, p.conditions, passing, program::kDishLimit);
  // The imported dishes hold the highest numbers, one after another.
  const int highest = p.table->HighestNumber();
  std::vector<int> numbers = p.list.numbers();
  bool complete = true;
  for (const int n : passing) {
    if (n <= highest - imported) continue;
    if (numbers.size() == static_cast<size_t>(program::kDishLimit)) {
      complete = false;
      break;
    }
    numbers.push_back(n);
  }
  Show(p, std::move(numbers), complete, notice_row);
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
