#include "edit/find.h"

#include <gtest/gtest.h>

#include <vector>

namespace edit {
namespace {

TEST(NextFound, ForwardAndBackRoundTheListsEnd) {
  // Entries 1-6 show dishes 10, 20, ... 60; the list need not be in number order.
  const std::vector<int> list = {10, 20, 30, 60, 50, 40};
  struct Case {
    int from;
    std::vector<int> found;
    bool forward;
    int entry;
  } const cases[] = {
      {1, {30}, true, 3},
      {3, {30, 40}, true, 6},      // the next one after the cursor, not the lowest number
      {5, {20}, true, 2},          // round the end
      {3, {30}, true, 3},          // the cursor's own dish, last
      {3, {20, 40}, false, 2},
      {2, {20, 40}, false, 6},     // round the start
      {1, {10}, false, 1},
      {1, {}, true, 0},
      {4, {15, 70}, true, 0},      // numbers that are not in the list
  };
  for (const Case& c : cases)
    EXPECT_EQ(NextFound(list, c.from, c.found, c.forward), c.entry)
        << "from " << c.from << (c.forward ? " forward" : " back");
  EXPECT_EQ(NextFound({}, 0, {10}, true), 0);
}

}  // namespace
}  // namespace edit
