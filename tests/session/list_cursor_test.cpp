/*
 * Checks a list cursor that keeps dish numbers with a page top and a row on the page, where the
 * current entry is page top + row - 1. A table applies one operation to a given start and compares
 * count, page top and row; two sweeps then run over many starts, one testing the invariant in
 * Holds and the other testing MoveTo against single steps. Both the table and the first sweep call
 * the operations through the small wrappers, so they share one signature. Numbers supplies the
 * list contents throughout.
 */
#include "session/list_cursor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace session {
namespace {

// Dish numbers 10, 20, 30, ... so that an entry and its number are never confused.
std::vector<int> Numbers(int count) {
  std::vector<int> n;
  for (int i = 1; i <= count; ++i) n.push_back(10 * i);
  return n;
}

// The invariant every operation keeps.
::testing::AssertionResult Holds(const ListCursor& c) {
  if (c.empty()) {
    // An empty list has exactly one valid position, page top 1 with row 0; row 0 stands for no
    // current entry.
    if (c.position() == ListPosition{1, 0}) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "empty list at " << c.page_top() << "/" << c.row();
  }
  // A page that is not full is allowed: page top 14, row 1 is valid in 14 entries, since 14 + 1 -
  // 1 = 14, but row 2 there would point past the end.
  if (c.page_top() >= 1 && c.row() >= 1 && c.row() <= kListRows && c.current_entry() <= c.count())
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "page top " << c.page_top() << ", row " << c.row() << " in "
                                       << c.count() << " entries";
}

// One table row: op runs once on a cursor built from count, page_top and row, and the want_ fields
// are the state it must leave.
struct Case {
  std::string what;
  int count, page_top, row;  // the cursor before
  std::function<void(ListCursor&)> op;
  int want_count, want_top, want_row;
};

void Up(ListCursor& c) { c.Up(); }
void Down(ListCursor& c) { c.Down(); }
void Next(ListCursor& c) { c.NextPage(); }
void Previous(ListCursor& c) { c.PreviousPage(); }
void First(ListCursor& c) { c.FirstPage(); }
void Last(ListCursor& c) { c.LastPage(); }
void Erase(ListCursor& c) { c.EraseCurrent(); }
// 99 is no multiple of 10, so the appended number can't be mistaken for one from Numbers.
void Append(ListCursor& c) { c.AppendAndShowLast(99); }
// The count is captured by value because the returned function runs after this call has ended.
std::function<void(ListCursor&)> Rebuilt(int count) {
  return [count](ListCursor& c) { c.Rebuilt(Numbers(count)); };
}

// Worked rows: next page from 14 in 30 entries would reach 27, but is held at 30 - 13 + 1 = 18.
// Rebuilding 14/10 to 20 entries loses entry 23, so the row becomes 20 - 14 + 1 = 7 on the same
// page. If the page top itself is gone, as when entry 14 is erased at 14/1, the last page is shown
// instead, here 1/13.
TEST(ListCursor, MovesFromATable) {
  const Case cases[] = {
      // An empty list has no current entry, and no move gives it one.
      {"empty up", 0, 1, 0, Up, 0, 1, 0},
      {"empty down", 0, 1, 0, Down, 0, 1, 0},
      {"empty next page", 0, 1, 0, Next, 0, 1, 0},
      {"empty previous page", 0, 1, 0, Previous, 0, 1, 0},
      {"empty first page", 0, 1, 0, First, 0, 1, 0},
      {"empty last page", 0, 1, 0, Last, 0, 1, 0},

      {"up at the top", 20, 1, 1, Up, 20, 1, 1},
      {"up a row", 20, 1, 5, Up, 20, 1, 4},
      {"up from the first row scrolls", 20, 5, 1, Up, 20, 4, 1},
      {"down a row", 20, 1, 1, Down, 20, 1, 2},
      {"down stops on the last of five", 5, 1, 5, Down, 5, 1, 5},
      {"down from row 13 scrolls", 20, 1, 13, Down, 20, 2, 13},
      {"down stops on the last entry", 20, 8, 13, Down, 20, 8, 13},

      // Thirty entries, the cursor on row 4: 14-26, then the full last page 18-30, back 5-17.
      {"next page", 30, 1, 4, Next, 30, 14, 4},
      {"next page keeps the last page full", 30, 14, 4, Next, 30, 18, 4},
      {"next page on the last page", 30, 18, 4, Next, 30, 18, 4},
      {"next page with all on screen", 13, 1, 1, Next, 13, 1, 1},
      {"next page by one entry", 14, 1, 1, Next, 14, 2, 1},
      {"previous page", 30, 18, 4, Previous, 30, 5, 4},
      {"previous page stops at 1", 30, 5, 4, Previous, 30, 1, 4},
      {"previous page on the first page", 30, 1, 4, Previous, 30, 1, 4},
      {"first page", 30, 18, 4, First, 30, 1, 1},
      {"last page of thirty", 30, 1, 1, Last, 30, 18, 13},
      {"last page of five", 5, 1, 1, Last, 5, 1, 5},
      {"last page of thirteen", 13, 1, 1, Last, 13, 1, 13},

      {"erase: the next entry takes the row", 3, 1, 2, Erase, 2, 1, 2},
      {"erase the last entry on a lower row", 14, 2, 13, Erase, 13, 2, 12},
      {"erase the last entry on the first row", 14, 14, 1, Erase, 13, 1, 13},
      {"erase the last entry alone on a page", 2, 2, 1, Erase, 1, 1, 1},
      {"erase the only entry", 1, 1, 1, Erase, 0, 1, 0},
      {"erase in an empty list", 0, 1, 0, Erase, 0, 1, 0},

      {"append to an empty list", 0, 1, 0, Append, 1, 1, 1},
      {"append to five", 5, 1, 2, Append, 6, 1, 6},
      {"append to thirteen", 13, 1, 1, Append, 14, 2, 13},

      {"rebuilt alike keeps page and row", 30, 14, 4, Rebuilt(30), 30, 14, 4},
      {"rebuilt shorter: last entry on the same page", 30, 14, 10, Rebuilt(20), 20, 14, 7},
      {"rebuilt to end on the page top itself", 30, 14, 10, Rebuilt(14), 14, 14, 1},
      {"rebuilt shorter than the page top", 30, 18, 4, Rebuilt(10), 10, 1, 10},
      {"rebuilt empty", 30, 5, 4, Rebuilt(0), 0, 1, 0},
      {"rebuilt from empty", 0, 1, 0, Rebuilt(5), 5, 1, 1},
  };
  for (const Case& c : cases) {
    ListCursor cursor(Numbers(c.count), {c.page_top, c.row});
    // The constructor corrects a position that does not fit, so a mistyped start would quietly
    // test another case; this stops the test instead.
    ASSERT_EQ(cursor.position(), (ListPosition{c.page_top, c.row})) << c.what << ": bad start";
    c.op(cursor);
    EXPECT_EQ(cursor.count(), c.want_count) << c.what;
    EXPECT_EQ(cursor.page_top(), c.want_top) << c.what;
    EXPECT_EQ(cursor.row(), c.want_row) << c.what;
    EXPECT_TRUE(Holds(cursor)) << c.what;
  }
}

TEST(ListCursor, EraseAndAppendKeepTheOtherNumbersInOrder) {
  ListCursor c(Numbers(4));
  c.Down();
  EXPECT_EQ(c.current_number(), 20);
  // Entry 3 moves up into the erased place, so the position stays and the current number turns
  // from 20 to 30.
  c.EraseCurrent();
  EXPECT_EQ(c.numbers(), (std::vector<int>{10, 30, 40}));
  EXPECT_EQ(c.current_number(), 30);
  c.AppendAndShowLast(55);
  EXPECT_EQ(c.numbers(), (std::vector<int>{10, 30, 40, 55}));
  EXPECT_EQ(c.current_number(), 55);
}

TEST(ListCursor, AStartOutsideTheListIsMadeValid) {
  // A new list starts on its first page; a position that no longer fits is brought back.
  EXPECT_EQ(ListCursor(Numbers(5)).position(), (ListPosition{1, 1}));
  EXPECT_EQ(ListCursor().position(), (ListPosition{1, 0}));
  EXPECT_EQ(ListCursor(Numbers(5), {0, 0}).position(), (ListPosition{1, 1}));
  // Only the row is cut, from 20 to 13; page top 3 stays because entry 15 exists.
  EXPECT_EQ(ListCursor(Numbers(30), {3, 20}).position(), (ListPosition{3, 13}));
  EXPECT_EQ(ListCursor({}, {7, 3}).position(), (ListPosition{1, 0}));
}

// Every move from every position of a few list lengths keeps the invariant.
TEST(ListCursor, EveryMoveFromEveryPositionKeepsTheInvariant) {
  // The index in this array is the operation number a failure prints, so 0 is Up and 7 is Append.
  const std::function<void(ListCursor&)> ops[] = {Up, Down, Next, Previous, First, Last, Erase, Append};
  // Lengths around the 13-row page: none, one, one short of a page, a full page, one over, and two
  // pages plus one.
  for (int count : {0, 1, 12, 13, 14, 27}) {
    for (int top = 1; top <= std::max(count, 1); ++top) {
      // For an empty list both bounds are 0, giving the single start 1/0. For 14 entries, page top
      // 2 allows rows 1 to 13 and page top 14 only row 1.
      for (int row = count == 0 ? 0 : 1; row <= std::min(kListRows, std::max(count - top + 1, 0)); ++row) {
        for (size_t i = 0; i < std::size(ops); ++i) {
          ListCursor c(Numbers(count), {top, row});
          ops[i](c);
          EXPECT_TRUE(Holds(c)) << "operation " << i << " from " << top << "/" << row << " of " << count;
        }
      }
    }
  }
}

}  // namespace
}  // namespace session

namespace session {
namespace {

// A find's jump lands where the cursor keys would leave it: from every position of a few
// lists to every entry, MoveTo gives what ↓ or ↑ pressed until the entry is reached gives.
TEST(ListCursor, MoveToLandsWhereTheCursorKeysWould) {
  for (int count : {1, 13, 14, 30}) {
    for (int top = 1; top <= count; ++top) {
      for (int row = 1; row <= std::min(kListRows, count - top + 1); ++row) {
        // 0 and count + 1 are included as targets just outside the list.
        for (int k = 0; k <= count + 1; ++k) {
          // The copy is taken before the jump, so both cursors start from the same place.
          ListCursor jumped(Numbers(count), {top, row}), stepped = jumped;
          jumped.MoveTo(k);
          // For a target outside the list nothing is stepped, so MoveTo must leave the cursor
          // where it was. Otherwise at most one loop runs: from 5/1 in 30 entries to 20, Down
          // fills the page to row 13 at entry 17, then scrolls three times to 8/13.
          if (k >= 1 && k <= count) {
            while (stepped.current_entry() < k) stepped.Down();
            while (stepped.current_entry() > k) stepped.Up();
          }
          // Positions are compared, not entries, because the same entry can appear on different
          // rows under different page tops.
          EXPECT_EQ(jumped.position(), stepped.position())
              << "to " << k << " from " << top << "/" << row << " of " << count;
        }
      }
    }
  }
}

}  // namespace
}  // namespace session
