#include "browse/build_dish_list.h"

#include <utility>
#include <vector>

#include "text/sjis.h"

namespace browse {

using text::sjis::Sj;

namespace {

// The list of these numbers, with the notice when some had no room.
void Show(session::Program& p, std::vector<int> numbers, bool complete, int notice_row) {
  p.list.Rebuilt(std::move(numbers));
  p.msg.ShowWait("", notice_row);
  // Only a database written by other means can hold more; the list stops at its limit.
  if (!complete) p.msg.Acknowledge(Sj(u8"表示できるのは 9999 件までです. 残りは表示しません."), notice_row);
}

}  // namespace

void BuildDishList(session::Program& p, int notice_row) {
  p.msg.ShowWait(Sj(u8"データ読込み中"), notice_row);
  std::vector<int> numbers;
  const bool complete = CollectDishes(*p.table, p.conditions, numbers, session::kDishLimit, p.order);
  Show(p, std::move(numbers), complete, notice_row);
}

void ListImported(session::Program& p, int notice_row, int imported) {
  if (p.order == store::ListOrder::kNumber) return BuildDishList(p, notice_row);
  p.msg.ShowWait(Sj(u8"データ読込み中"), notice_row);
  std::vector<int> passing;
  store::CollectDishes(*p.table, p.conditions, passing, session::kDishLimit);
  // The imported dishes hold the highest numbers, one after another.
  const int highest = p.table->HighestNumber();
  std::vector<int> numbers = p.list.numbers();
  bool complete = true;
  for (const int n : passing) {
    if (n <= highest - imported) continue;
    if (numbers.size() == static_cast<size_t>(session::kDishLimit)) {
      complete = false;
      break;
    }
    numbers.push_back(n);
  }
  Show(p, std::move(numbers), complete, notice_row);
}

}  // namespace browse
