#include "session/list_cursor.h"

#include <algorithm>
#include <utility>

namespace session {

ListCursor::ListCursor(std::vector<int> numbers) : numbers_(std::move(numbers)) { FirstPage(); }

ListCursor::ListCursor(std::vector<int> numbers, ListPosition at) : numbers_(std::move(numbers)), at_(at) {
  Clamp();
}

void ListCursor::Clamp() {
  if (empty()) {
    at_ = ListPosition{};
    return;
  }
  at_.page_top = std::max(at_.page_top, 1);
  at_.row = std::clamp(at_.row, 1, kListRows);
  if (current_entry() <= count()) return;
  if (at_.page_top <= count())
    at_.row = count() - at_.page_top + 1;
  else
    LastPage();
}

void ListCursor::Up() {
  if (empty() || (at_.page_top == 1 && at_.row == 1)) return;
  if (at_.row == 1)
    --at_.page_top;
  else
    --at_.row;
}

void ListCursor::Down() {
  if (empty() || current_entry() == count()) return;
  if (at_.row == kListRows)
    ++at_.page_top;
  else
    ++at_.row;
}

void ListCursor::NextPage() {
  if (empty() || at_.page_top + kListRows - 1 >= count()) return;
  at_.page_top = std::min(at_.page_top + kListRows, count() - kListRows + 1);
}

void ListCursor::PreviousPage() {
  if (empty() || at_.page_top == 1) return;
  at_.page_top = std::max(at_.page_top - kListRows, 1);
}

void ListCursor::FirstPage() { at_ = {1, empty() ? 0 : 1}; }

void ListCursor::LastPage() {
  if (count() < kListRows)
    at_ = {1, count()};
  else
    at_ = {count() - kListRows + 1, kListRows};
}

void ListCursor::MoveTo(int k) {
  if (k < 1 || k > count()) return;
  if (k > at_.page_top + kListRows - 1)
    at_ = {k - kListRows + 1, kListRows};
  else if (k < at_.page_top)
    at_ = {k, 1};
  else
    at_.row = k - at_.page_top + 1;
}

void ListCursor::EraseCurrent() {
  if (empty()) return;
  const int d = current_entry();
  numbers_.erase(numbers_.begin() + (d - 1));
  if (d <= count()) return;
  if (at_.row == 1)
    LastPage();
  else
    --at_.row;
}

void ListCursor::AppendAndShowLast(int number) {
  numbers_.push_back(number);
  LastPage();
}

void ListCursor::Rebuilt(std::vector<int> numbers) {
  numbers_ = std::move(numbers);
  Clamp();
}

}  // namespace session
