// The find by reading over the table: every text of a dish read apart, and a dish another
// program changed between two finds found by what it now holds.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "store/dish_find.h"
#include "support/dish_fixture.h"
#include "support/temp_dir.h"
#include "text/find_key.h"
#include "text/sjis.h"

namespace store {
namespace {

std::string Sj(const std::string& utf8) { return text::sjis::FromUtf8(utf8).value(); }

using testing_support::SjisDish;

std::vector<int> Find(DishTable& table, text::Readings& readings, const std::string& key) {
  return NumbersHolding(table, text::FindKey(Sj(key)), &readings);
}

TEST(NumbersHoldingByReading, EachTextReadApartAndAsItNowStands) {
  testing_support::TempDir dir;
  const std::string path = dir.File("find.miz");
  DishTable::Create(path);
  DishTable table(path);
  for (const Dish& d : {
           SjisDish(1, "鶏の唐揚げ"),
           SjisDish(2, "味噌汁", "汁物", "", {"豆腐", "葱"}),
           SjisDish(3, "豚の生姜焼き", "", "", {"", "", "", "", "", "豚肉"}),
           SjisDish(4, "サラダ", "", "", {}, "唐揚げの付け合わせ"),
           SjisDish(5, "カラアゲ"),  // its letters hold the key
           // The name ends in 唐 and the genre begins with 揚: two texts read apart.
           SjisDish(6, "中華の唐", "揚げ物"),
       })
    table.Insert(d);
  text::Readings readings;
  EXPECT_EQ(Find(table, readings, "からあげ"), (std::vector<int>{1, 4, 5}));
  EXPECT_EQ(Find(table, readings, "karaage"), (std::vector<int>{1, 4, 5}));
  EXPECT_EQ(Find(table, readings, "ぶたにく"), (std::vector<int>{3}));
  EXPECT_EQ(Find(table, readings, "misoshiru"), (std::vector<int>{2}));
  EXPECT_EQ(Find(table, readings, "とうふ"), (std::vector<int>{2}));

  // Another program renames dish 1 and gives dish 6 the name 唐揚げ丼, between two finds.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  const std::string sql = "UPDATE MN SET MIZORAN = CAST(? AS BLOB) WHERE NUMBER = ?";
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK);
  for (const auto& [number, name] : {std::pair{1, std::string("焼き鳥")}, std::pair{6, std::string("唐揚げ丼")}}) {
    const std::string bytes = Sj(name);
    sqlite3_bind_blob(stmt, 1, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(stmt, 2, number);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_DONE);
    sqlite3_reset(stmt);
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  EXPECT_EQ(Find(table, readings, "からあげ"), (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(Find(table, readings, "yakitori"), (std::vector<int>{1}));
  // Without the readings the find is the find of letters.
  EXPECT_EQ(NumbersHolding(table, text::FindKey(Sj("からあげ"))), (std::vector<int>{5}));
}

}  // namespace
}  // namespace store
