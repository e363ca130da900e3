/*
 * Checks the two halves of the dish list: Passes, which judges one dish against Conditions, and
 * CollectDishes, which fills a vector with the numbers of the passing dishes in a table and tells
 * whether they all fitted within a limit. The fixture gives each table test a new file with an
 * open DishTable. The last two tests give up that table, add rows through a plain sqlite3
 * connection, open the table again, and take a full walk filtered by Passes as the expected
 * result.
 */
#include "store/dish_list.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "text/text.h"

namespace store {
namespace {

using testing_support::TempDir;
using text::Fit;

// Ingredients go in by position: element 0 of the vector becomes slot 1, so an empty string leaves
// a gap before a later slot. Normalize pads the texts to their widths, which the conditions are
// compared against.
Dish MakeDish(int number, std::string name, std::string janru = "", std::string book = "",
              const std::vector<std::string>& ingredients = {}) {
  Dish d;
  d.number = number;
  d.mizoran = std::move(name);
  d.janru = std::move(janru);
  d.book = std::move(book);
  for (size_t i = 0; i < ingredients.size(); ++i) d.SetIngredient(static_cast<int>(i + 1), ingredients[i]);
  d.Normalize();
  return d;
}

// The four texts of Conditions stand in the order name, genre, book, ingredient. Each helper fills
// one and leaves the rest empty, and an empty one rules no dish out.
Conditions Name(std::string s) { return {std::move(s), "", "", ""}; }
Conditions Janru(std::string s) { return {"", std::move(s), "", ""}; }
Conditions Book(std::string s) { return {"", "", std::move(s), ""}; }
Conditions Zairyou(std::string s) { return {"", "", "", std::move(s)}; }

// The name condition is a case-sensitive byte search inside the padded 30-byte field, while genre,
// book and ingredient must equal their whole padded field. "Rice" starts at byte 6 of "Curry
// Rice", so with 20 blanks it ends exactly at byte 30 and is found; with 21 blanks it would need
// 31 bytes.
TEST(Passes, EachConditionAndTheirConjunction) {
  const Dish curry = MakeDish(1, "Curry Rice", "Japanese", "Book A", {"rice", "egg", "", "", "", "egg"});
  // Only the sixth slot is filled, so the salt cases pass only if the search reaches the last
  // ingredient.
  const Dish salt = MakeDish(2, "\x95\x5C", "Japanese", "Book A", {"", "", "", "", "", "salt"});
  struct Case {
    const char* what;
    Conditions c;
    // A reference is enough here, as curry and salt are declared before the array and outlive it.
    const Dish& d;
    bool passes;
  } const cases[] = {
      {"no condition", {}, curry, true},
      {"name at start", Name("Cur"), curry, true},
      {"name in middle", Name("ry R"), curry, true},
      {"name at end", Name("ice"), curry, true},
      {"name case", Name("curry"), curry, false},
      {"name upper", Name("RICE"), curry, false},
      {"name into blanks", Name("Rice" + std::string(20, ' ')), curry, true},
      {"name past field", Name("Rice" + std::string(21, ' ')), curry, false},
      {"whole name", Name(Fit("Curry Rice", 30)), curry, true},
      {"name absent", Name("Soup"), curry, false},
      // Bytes, not characters: the trail of 表 is a backslash.
      {"name at a trail byte", Name("\\"), salt, true},
      {"genre padded", Janru(Fit("Japanese", 20)), curry, true},
      {"genre unpadded", Janru("Japanese"), curry, false},
      {"genre leading blank", Janru(Fit(" Japanese", 20)), curry, false},
      {"genre trailing blank", Janru("Japanese" + std::string(13, ' ')), curry, false},
      {"genre other", Janru(Fit("French", 20)), curry, false},
      {"genre prefix", Janru(Fit("Japan", 20)), curry, false},
      {"book", Book(Fit("Book A", 30)), curry, true},
      {"book other", Book(Fit("Book B", 30)), curry, false},
      {"book cut to 20", Book(Fit("Book A", 20)), curry, false},
      {"ingredient 1", Zairyou(Fit("rice", 20)), curry, true},
      {"ingredient twice", Zairyou(Fit("egg", 20)), curry, true},
      {"ingredient 6", Zairyou(Fit("salt", 20)), salt, true},
      {"ingredient absent", Zairyou(Fit("milk", 20)), curry, false},
      {"ingredient unpadded", Zairyou("rice"), curry, false},
      {"name and genre", {"Cur", Fit("Japanese", 20), "", ""}, curry, true},
      {"name but not genre", {"Cur", Fit("French", 20), "", ""}, curry, false},
      {"genre but not name", {"Soup", Fit("Japanese", 20), "", ""}, curry, false},
      {"genre and ingredient", {"", Fit("Japanese", 20), "", Fit("salt", 20)}, salt, true},
      {"genre, not ingredient", {"", Fit("Japanese", 20), "", Fit("salt", 20)}, curry, false},
  };
  for (const Case& c : cases) EXPECT_EQ(Passes(c.d, c.c), c.passes) << c.what;
}

// Members are initialised in the order they are declared, so dir_ must stay before path_, whose
// initialiser calls it. table_ comes last and is therefore destroyed before the directory object.
class CollectDishesTest : public ::testing::Test {
 protected:
  // The file has to exist before the table is opened on it, since the DishTable constructor
  // refuses a missing file.
  void SetUp() override {
    DishTable::Create(path_);
    table_ = std::make_unique<DishTable>(path_);
  }
  void Add(const Dish& d) { table_->Insert(d); }

  TempDir dir_;
  std::string path_ = dir_.File("MIZORAN.MIZ");
  std::unique_ptr<DishTable> table_;
};

TEST_F(CollectDishesTest, EmptyTableGivesEmptyList) {
  // The list starts with leftover numbers to show that CollectDishes replaces the content rather
  // than appending to it, even when there is nothing to list.
  std::vector<int> list{7, 8};
  EXPECT_TRUE(CollectDishes(*table_, {}, list, 9999));
  EXPECT_TRUE(list.empty());
}

TEST_F(CollectDishesTest, NumberOrderWhateverTheCurrentIndex) {
  Add(MakeDish(5, "A", "", "", {"egg", "egg"}));
  Add(MakeDish(2, "C"));
  Add(MakeDish(9, "B", "", "", {"egg"}));
  // In Mindex the dishes would come by name as 5, 9, 2. The expected 2, 5, 9 shows that the
  // current index has no say in the result.
  table_->SetIndex("Mindex");
  std::vector<int> list{1};
  EXPECT_TRUE(CollectDishes(*table_, {}, list, 9999));
  EXPECT_EQ(list, (std::vector<int>{2, 5, 9}));
  // A dish with the ingredient twice is listed once.
  EXPECT_TRUE(CollectDishes(*table_, Zairyou(Fit("egg", 20)), list, 9999));
  EXPECT_EQ(list, (std::vector<int>{5, 9}));
}

TEST_F(CollectDishesTest, StopsAtTheLimit) {
  // Inserted out of order, so that the three kept at limit 3 must be the lowest numbers and not
  // the first ones written. Four dishes at limit 4 still give true: false means that a passing
  // dish was left out, not that the list is full.
  for (int n : {4, 1, 3, 2}) Add(MakeDish(n, "x" + std::to_string(n)));
  std::vector<int> list;
  EXPECT_FALSE(CollectDishes(*table_, {}, list, 3));
  EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(CollectDishes(*table_, {}, list, 4));
  EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4}));
  // Only passing dishes count against the limit.
  EXPECT_TRUE(CollectDishes(*table_, Name("x4"), list, 1));
  // The passing dish is the last of the four in number order; counting the three rejected ones
  // would have used up the limit of 1 before reaching it.
  EXPECT_EQ(list, (std::vector<int>{4}));
}

// The list with only a name condition is built from the numbers and names alone; it must list
// exactly the dishes a walk over whole records passes, also for rows another tool wrote: TEXT
// names, names shorter or longer than the field, a lone lead byte cut at the field's end.
TEST_F(CollectDishesTest, NameOnlyWalkListsWhatTheRecordsPass) {
  Add(MakeDish(3, "Soup"));
  Add(MakeDish(1, "Soup of the day"));
  // The table is given up before the plain connection writes, and a new one is opened on the
  // finished file afterwards.
  table_.reset();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  // Fills the nine columns after NUMBER and MIZORAN, so each row below states only its number and
  // name.
  const std::string rest = ", x'', x'', 0, 0, 0, x'', x'', x'', 0)";
  // The names are written in hex, two digits a byte: 60 fives are 30 bytes of "U", which puts "AB"
  // at bytes 31 and 32, outside the field. With 58 fives the lead byte 8A is byte 30 and its trail
  // 95 falls outside. Number 2 is used twice, once with a TEXT name and once with a blob.
  const std::string sql =
      "INSERT INTO MN VALUES (2, 'Soup'" + rest + ";" +
      "INSERT INTO MN VALUES (7, x'" + std::string(60, '5') + "4142'" + rest + ";" +  // 32 bytes
      "INSERT INTO MN VALUES (5, x'" + std::string(58, '5') + "8A95'" + rest + ";" +  // lead at 30
      "INSERT INTO MN VALUES (2, x'536F7570'" + rest + ";";
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  table_ = std::make_unique<DishTable>(path_);

  // The searches aim at the edges: "p " needs the padding after a short name, "AB" lies past the
  // field, and "U\x8A" against "U " tells whether the cut lead byte was turned into a blank.
  const std::vector<std::string> names = {"Soup", "p ", "day", "UU", "AB", "U\x8A", "U ", std::string(30, ' ')};
  for (const std::string& name : names) {
    std::vector<int> expected;
    for (table_->MoveFirst(); !table_->AtEnd(); table_->MoveNext()) {
      const Dish d = table_->Read();
      if (Passes(d, Name(name))) expected.push_back(d.number);
    }
    std::vector<int> list;
    EXPECT_TRUE(CollectDishes(*table_, Name(name), list, 9999));
    EXPECT_EQ(list, expected) << name;
    // CollectDishes leaves the table without a current record, so a caller has to move before it
    // reads again.
    EXPECT_TRUE(table_->AtEnd());
  }
  std::vector<int> all;
  EXPECT_TRUE(CollectDishes(*table_, {}, all, 9999));
  // Both rows numbered 2 are listed: the list has one entry for each row, not for each distinct
  // number.
  EXPECT_EQ(all, (std::vector<int>{1, 2, 2, 3, 5, 7}));
}

// The genre, book and ingredient conditions are tested on those fields alone, read in the
// order of the file and then put in number order; the list must be the one a walk over whole
// records in number order makes, limit included, also for rows another tool wrote (TEXT
// values, blobs shorter or longer than the field).
TEST_F(CollectDishesTest, FieldWalkListsWhatTheRecordsPassInNumberOrder) {
  Add(MakeDish(8, "a", "Soup", "B1", {"egg"}));
  Add(MakeDish(3, "b", "Main", "B1", {"", "egg"}));
  Add(MakeDish(6, "c", "Soup", "B2"));
  table_.reset();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  const std::string egg = "6567672020202020202020202020202020202020";  // "egg" in 20 bytes
  // These rows put the same values in other forms: genre and book as TEXT or short blobs, "egg" as
  // unpadded TEXT, and a genre of 20 "U" bytes followed by two that lie past its width.
  const std::string sql =
      "INSERT INTO MN VALUES (1, x'64', 'Soup', x'4231', 0, 0, 0, x'" + egg + "', x'', x'', 0);"
      "INSERT INTO MN VALUES (6, x'65', x'536F7570', 'B1', 0, 0, 0, x'', x'', x'', 0);"
      "INSERT INTO MN VALUES (2, x'66', x'" + std::string(40, '5') + "5A5A', x'', 0, 0, 0, 'egg', x'', x'', 0);"
      "INSERT INTO MN VALUES (6, x'67', x'536F7570', x'4232', 0, 0, 0, x'" + egg + "', x'', x'', 0);";
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  table_ = std::make_unique<DishTable>(path_);

  const Conditions conditions[] = {Janru(Fit("Soup", 20)), Janru(std::string(20, 'U')), Book(Fit("B1", 30)),
                                   Book(Fit("B2", 30)),   Zairyou(Fit("egg", 20)),      {"", Fit("Soup", 20), Fit("B2", 30), ""},
                                   {"c", Fit("Soup", 20), "", ""}};
  for (const Conditions& c : conditions) {
    std::vector<int> expected;
    // The expected list needs number order, so the index is set before each walk instead of
    // relying on what the previous round left.
    table_->SetIndex("Normal");
    for (table_->MoveFirst(); !table_->AtEnd(); table_->MoveNext()) {
      const Dish d = table_->Read();
      if (Passes(d, c)) expected.push_back(d.number);
    }
    const std::string what = c.janru + "|" + c.book + "|" + c.zairyou;
    // The large limit must come first, because the resize below cuts expected for good. With
    // "Soup" the file holds 8, 6, 1, 6, 6 in the order written; limit 2 must give 1 and 6, so a
    // walk that stopped at its second match would be wrong.
    for (size_t limit : {size_t{9999}, size_t{2}}) {
      std::vector<int> list;
      EXPECT_EQ(CollectDishes(*table_, c, list, limit), expected.size() <= limit) << what;
      expected.resize(std::min(expected.size(), limit));
      EXPECT_EQ(list, expected) << what << " limit " << limit;
      EXPECT_TRUE(table_->AtEnd());
    }
  }
  std::vector<int> soup;
  EXPECT_TRUE(CollectDishes(*table_, Janru(Fit("Soup", 20)), soup, 9999));
  EXPECT_EQ(soup, (std::vector<int>{1, 6, 6, 6, 8}));
}

}  // namespace
}  // namespace store
