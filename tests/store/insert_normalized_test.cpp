#include <gtest/gtest.h>
#include <sqlite3.h>

#include "store/dish_table.h"
#include "support/dish_fixture.h"
#include "support/temp_dir.h"

namespace store {
namespace {

// The import's insert takes a text of its width as it is and fits any other, so a dish that
// was not normalized still goes in at the widths; inserts in a transaction that is rolled back
// (the larger cache they use) leave nothing, and the table works on after it.
TEST(InsertNormalizedTest, FitsTextsOfOtherWidthsAndRollsBackWithTheTransaction) {
  testing_support::TempDir dir;
  const std::string path = dir.File("MIZORAN.MIZ");
  DishTable::Create(path);
  DishTable t(path);
  Dish fitted = testing_support::RawDish(1, "Fitted", "G", "B", 3);
  fitted.Normalize();
  Dish raw = testing_support::RawDish(2, "Raw \x95\x5C", "G", "", 4);
  raw.mizoran += std::string(40, 'x');  // longer than its width
  {
    DishTable::Transaction work(t);
    t.InsertNormalized(fitted);
    t.InsertNormalized(raw);
  }
  EXPECT_EQ(t.Count(), 0);
  {
    DishTable::Transaction work(t);
    t.InsertNormalized(fitted);
    t.InsertNormalized(raw);
    work.Commit();
  }
  raw.Normalize();
  t.MoveFirst();
  ASSERT_FALSE(t.AtEnd());
  EXPECT_EQ(t.Read(), fitted);
  t.MoveNext();
  ASSERT_FALSE(t.AtEnd());
  EXPECT_EQ(t.Read(), raw);
  // A read fits what it reads, so the stored bytes are asked of SQLite itself.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT max(length(MIZORAN)) FROM MN", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(st, 0), kNameWidth);
  sqlite3_finalize(st);
  sqlite3_close(db);
}

}  // namespace
}  // namespace store
