// Renumbering the whole table, on rows written by this program and by the sqlite3 shell.
#include "store/renumber.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/dish_fixture.h"
#include "support/temp_dir.h"

extern char** environ;

namespace store {
namespace {

using testing_support::TempDir;

// Runs the sqlite3 shell on the file, as a user following the README would.
int Sqlite3(const std::string& path, const std::string& sql) {
  std::vector<std::string> args = {"sqlite3", "-batch", path, sql};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "sqlite3", nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// How many names are stored as TEXT.
int TextNames(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT count(*) FROM MN WHERE typeof(MIZORAN) = 'text'", -1, &st, nullptr);
  const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
  sqlite3_finalize(st);
  sqlite3_close(db);
  return n;
}

// (number, trimmed name, storage class of the name) in "Normal" order.
std::vector<std::string> ByNumber(DishTable& t) {
  std::vector<std::string> out;
  t.SetIndex("Normal");
  for (t.MoveFirst(); !t.AtEnd(); t.MoveNext()) {
    std::string name = t.Read().mizoran;
    name.erase(name.find_last_not_of(' ') + 1);
    out.push_back(std::to_string(t.Read().number) + ":" + name);
  }
  return out;
}

// The shell writes text literals as TEXT, which sorts before every BLOB; rewriting such a row
// as a BLOB moved it in "Mindex" while the walk went on, so rows were skipped, numbers doubled
// and the command still reported success.
class RenumberTableTest : public ::testing::Test {
 protected:
  void SetUp() override { DishTable::Create(path); }
  TempDir dir;
  const std::string path = dir.File("MIZORAN.MIZ");
};

TEST_F(RenumberTableTest, RowsWrittenAsTextByTheShellAreAllNumberedOnce) {
  {
    DishTable t(path);
    t.Insert(testing_support::RawDish(5, "Curry"));
    t.Insert(testing_support::RawDish(5, "Apple pie"));  // a duplicate number
  }
  std::string rows;
  const char* texts[][2] = {{"9", "Zucchini"}, {"-3", "Miso"}, {"9", "Bread"}, {"1", "Soup"}};
  for (const auto& [number, name] : texts) {
    rows += std::string("INSERT INTO MN VALUES (") + number + ", '" + name +
            "', 'Main', '', 1, 10, 100, '', '', '', 0);";
  }
  ASSERT_EQ(Sqlite3(path, rows), 0);

  DishTable t(path);
  const int changed = Renumber(t);
  // TEXT names first (bytewise among themselves), then the blobs.
  EXPECT_EQ(ByNumber(t), (std::vector<std::string>{"1:Bread", "2:Miso", "3:Soup", "4:Zucchini",
                                                   "5:Apple pie", "6:Curry"}));
  EXPECT_EQ(changed, 5);  // Apple pie had its number 5 already
  // Only the numbers were written: the shell's rows keep what they hold, as they hold it.
  EXPECT_EQ(TextNames(path), 4);

  // A second run finds every number in place and writes nothing.
  EXPECT_EQ(Renumber(t), 0);
}

// More dishes than 16-bit numbers allow (only another tool can write them): the numbering
// is refused before any record changes, and the table stays usable.
TEST_F(RenumberTableTest, TooManyDishesChangeNothing) {
  ASSERT_EQ(Sqlite3(path, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 32768) "
                          "INSERT INTO MN SELECT 7, x'41', x'', x'', 1, 10, 100, x'', x'', x'', 0 FROM n;"),
            0);
  DishTable t(path);
  t.SetIndex("Normal");
  t.MoveFirst();
  EXPECT_THROW(Renumber(t), StoreError);
  EXPECT_TRUE(t.AtEnd());
  t.SetIndex("Normal");
  t.MoveLast();
  EXPECT_EQ(t.Read().number, 7);
  EXPECT_EQ(t.Count(), 32768);
}

// Exactly as many dishes as there are positive 16-bit numbers: the last one gets 32767.
TEST_F(RenumberTableTest, AsManyDishesAsNumbersAreAllNumbered) {
  ASSERT_EQ(Sqlite3(path, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 32767) "
                          "INSERT INTO MN SELECT 7, x'41', x'', x'', 1, 10, 100, x'', x'', x'', 0 FROM n;"),
            0);
  DishTable t(path);
  EXPECT_EQ(Renumber(t), 32766);
  t.SetIndex("Normal");
  t.MoveLast();
  EXPECT_EQ(t.Read().number, 32767);
}

}  // namespace
}  // namespace store
