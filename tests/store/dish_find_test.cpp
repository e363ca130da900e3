#include "store/dish_find.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "support/dish_fixture.h"
#include "support/temp_dir.h"
#include "text/find_key.h"
#include "text/sjis.h"

namespace store {
namespace {

std::string Sj(const std::string& utf8) { return text::sjis::FromUtf8(utf8).value(); }

using testing_support::SjisDish;

TEST(NumbersHolding, EachTextOfTheDishThatTheListShows) {
  testing_support::TempDir dir;
  const std::string path = dir.File("find.miz");
  DishTable::Create(path);
  DishTable table(path);
  // Texts that fill their field up to the next: ﾄ ends one, ﾏﾄ starts the next.
  const std::string twenty = "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄ";
  for (const Dish& d : {
           SjisDish(9, "ﾄﾏﾄｽｰﾌﾟ"),
           SjisDish(4, "", "", "", {}, "とまとを湯むき"),
           SjisDish(7, "", "", "", {"", "", "", "", "", "トマト"}),
           SjisDish(2, "", "", "ＴＯＭＡＴＯ　トマト"),
           SjisDish(3, "", twenty, "ﾏﾄ"),
           SjisDish(5, "", "", "", {twenty, "ﾏﾄ"}),
           SjisDish(6, "ﾎﾟﾃﾄ", "ﾄﾏ"),
           // Two records of one number: the list shows the first, which does not hold it.
           SjisDish(8, "キャベツ"),
           SjisDish(8, "トマト"),
           // And the other way round: the first holds it, the second does not.
           SjisDish(1, "", "トマト"),
           SjisDish(1, "キャベツ"),
       })
    table.Insert(d);
  // Rows another tool wrote: トマト past the name's 30 bytes, which the list never shows; texts
  // shorter than their widths, one of them TEXT, which are read as padded with blanks.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  const char* rows =
      "INSERT INTO MN VALUES (10, CAST(printf('%.30c', 'a') AS BLOB) || X'8367837D8367', X'20', X'20', 0, 0, 0,"
      " X'20', X'20', X'20', 0);"
      "INSERT INTO MN VALUES (11, X'20', X'20', X'20', 0, 0, 0, CAST('ab' AS TEXT), X'20', X'8367837D8367', 0);";
  EXPECT_EQ(sqlite3_exec(db, rows, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
  EXPECT_EQ(NumbersHolding(table, text::FindKey(Sj("トマト"))), (std::vector<int>{1, 2, 4, 7, 9, 11}));
  EXPECT_EQ(NumbersHolding(table, text::FindKey(Sj("tomato "))), (std::vector<int>{2}));
  // ト (83 67) across the end of the first ingredient: the second is shown from its trail
  // byte, a g, and is found as it is shown.
  Dish cut;
  cut.number = 12;
  cut.zairyou = std::string(19, 'a') + "\x83\x67" + "xyz";
  cut.Normalize();
  table.Insert(cut);
  EXPECT_EQ(NumbersHolding(table, text::FindKey("gxyz")), (std::vector<int>{12}));
  EXPECT_EQ(NumbersHolding(table, text::FindKey(Sj("ナス"))), (std::vector<int>{}));
  EXPECT_EQ(NumbersHolding(table, text::FindKey("")), (std::vector<int>{}));
}

}  // namespace
}  // namespace store
