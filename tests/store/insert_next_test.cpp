// A new dish numbered after the highest, the number read and the row added in one transaction.
#include <gtest/gtest.h>

#include <vector>

#include "store/dish_table.h"
#include "support/dish_fixture.h"
#include "support/temp_dir.h"

namespace store {
namespace {

using testing_support::RawDish;

TEST(InsertNext, NumbersAfterTheHighestAlsoInsideAnOpenTransaction) {
  struct Case {
    const char* what;
    std::vector<int> numbers;  // in the table before
    bool in_transaction;
    int given;  // 0: none left, nothing added
  } const cases[] = {
      {"empty table", {}, false, 1},
      {"gaps and order of insertion", {5, 1, 3}, false, 6},
      {"inside the caller's transaction", {2}, true, 3},
      {"no number left", {32767, 4}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempDir dir;
    const std::string path = dir.File("MIZORAN.MIZ");
    DishTable::Create(path);
    DishTable t(path);
    for (int n : c.numbers) t.Insert(RawDish(n, "old"));
    int given = -1;
    if (c.in_transaction) {
      DishTable::Transaction work(t);
      given = t.InsertNext(RawDish(0, "new"));
      work.Commit();
    } else {
      given = t.InsertNext(RawDish(0, "new"));
    }
    EXPECT_EQ(given, c.given);
    EXPECT_EQ(t.Count(), static_cast<int>(c.numbers.size()) + (c.given != 0 ? 1 : 0));
    if (c.given == 0) continue;
    t.FindByNumber(c.given);
    ASSERT_FALSE(t.AtEnd());
    EXPECT_EQ(t.Read().mizoran.substr(0, 4), "new ");
  }
}

}  // namespace
}  // namespace store
