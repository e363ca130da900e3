/*
 * Exercises DishTable against real files: creating and opening, moving in both indexes, finding,
 * guarded row writes, transactions, and reading rows that were not written by it. Sql and Query go
 * to the same file through SQLite directly, so a test can prepare odd rows or check the stored
 * bytes without trusting the class under test. A walk is MoveFirst, then Read and MoveNext until
 * AtEnd. UpdateRow and DeleteRow take the row that ReadRow gave and leave no current record, so a
 * test has to move again before it reads.
 */
#include "store/dish_table.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <string>
#include <vector>

#include "support/dish_fixture.h"
#include "support/sqlite_shell.h"
#include "support/temp_dir.h"

namespace store {
namespace {

using testing_support::TempDir;

// Runs SQL on the file with a connection of its own, as another tool would.
void Sql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // The create flag lets the cases that build a foreign database start from a path with no file. A
  // failed ASSERT returns from this helper only; the calling test goes on.
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
            SQLITE_OK);
  // Stays null when the statement succeeds, hence the test before it is printed; sqlite3_free
  // accepts null. The message must be printed before it is freed.
  char* err = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  EXPECT_EQ(rc, SQLITE_OK) << (err != nullptr ? err : "") << "\n" << sql;
  sqlite3_free(err);
  sqlite3_close(db);
}

// The rows of a query, each row's columns joined by '|'.
std::vector<std::string> Query(const std::string& path, const std::string& sql) {
  return testing_support::Rows(path, sql);
}

std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename());
  // Directory iteration has no defined order, so the names are sorted to make two listings
  // comparable.
  std::sort(names.begin(), names.end());
  return names;
}

Dish MakeDish(int number, std::string name, std::string janru = "", std::string book = "",
              int page = 0) {
  return testing_support::RawDish(number, std::move(name), std::move(janru), std::move(book), page);
}

std::string Trim(std::string s) {
  // For a text of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
  // text is erased.
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// Names in the order of the current index.
std::vector<std::string> WalkNames(DishTable& t) {
  std::vector<std::string> names;
  for (t.MoveFirst(); !t.AtEnd(); t.MoveNext()) names.push_back(Trim(t.Read().mizoran));
  return names;
}

// Only the file is made here. Each test opens its own table, which lets it write rows with Sql
// first or reopen the file to see what was really stored.
class DishTableTest : public ::testing::Test {
 protected:
  void SetUp() override { DishTable::Create(path_); }
  TempDir dir_;
  std::string path_ = dir_.File("MIZORAN.MIZ");
};

TEST(DishTest, FitsTextsWithoutSplittingDoubleByteCharacters) {
  Dish d;
  // 29 bytes and a two-byte character make 31, one more than the width of 30. The character is
  // dropped whole and a blank takes byte 30.
  d.mizoran = std::string(29, 'x') + "\x88\x9F";  // 亜 would straddle the width
  d.janru = "\x95\x5C";                           // 表: trail byte 0x5C stays
  d.memo = std::string(80, 'm');
  d.Normalize();
  EXPECT_EQ(d.mizoran, std::string(29, 'x') + " ");
  EXPECT_EQ(d.janru, "\x95\x5C" + std::string(18, ' '));
  EXPECT_EQ(d.memo, std::string(70, 'm'));

  // A byte that looks like a lead may be a trail (0x95 after 0x88), and 0x5C may be a trail
  // (表 is 0x95 0x5C): only a walk from the start tells which pair the cut goes through.
  d.SetIngredient(2, std::string(18, 'x') + "\x88\x95" + "y");
  EXPECT_EQ(d.Ingredient(2), std::string(18, 'x') + "\x88\x95");
  // The second pair would take bytes 20 and 21 of a 20-byte slot, so it goes as a whole and a
  // blank fills byte 20. The text for slot 2 is also 21 bytes long, but its pair ends at byte 20
  // and stays.
  d.SetIngredient(3, std::string(17, 'x') + "\x95\x5C\x95\x5C");
  EXPECT_EQ(d.Ingredient(3), std::string(17, 'x') + "\x95\x5C ");
  // Slot 1 was never set, yet it reads as blanks: setting a later slot keeps every slot at its
  // place in the one 120-byte text, six slots of 20.
  EXPECT_EQ(d.Ingredient(1), std::string(20, ' '));
  d.SetIngredient(6, "\x83\x5C");
  EXPECT_EQ(d.Ingredient(6), "\x83\x5C" + std::string(18, ' '));
  EXPECT_EQ(d.zairyou.size(), 120u);

  // A lone lead byte (0x96 is the lead of 味, 本, 麺) that ends a field of exactly its width,
  // or stands before a byte that cannot follow it, would pair with what follows on screen.
  d.mizoran = std::string(29, 'x') + "\x96";
  // The first 0x96 stands before a blank, which cannot be a trail byte, and the second ends the
  // text. Each becomes one blank, so the "c" keeps its position.
  d.book = "ab\x96 c\x96";
  d.Normalize();
  EXPECT_EQ(d.mizoran, std::string(30, 'x').replace(29, 1, " "));
  EXPECT_EQ(d.book, "ab  c" + std::string(25, ' '));
}

TEST_F(DishTableTest, CreateMakesTheEmptyTableWithBothIndexes) {
  EXPECT_EQ(Query(path_, "PRAGMA application_id"), std::vector<std::string>{"1112429395"});
  EXPECT_EQ(Query(path_, "PRAGMA user_version"), std::vector<std::string>{"3"});
  EXPECT_EQ(Query(path_, "PRAGMA journal_mode"), std::vector<std::string>{"delete"});
  EXPECT_EQ(Query(path_, "SELECT name, type, \"notnull\" FROM pragma_table_info('MN')"),
            (std::vector<std::string>{"NUMBER|INTEGER|1", "MIZORAN|BLOB|1", "JANRU|BLOB|1",
                                      "BOOK|BLOB|1", "PAGE|INTEGER|1", "JIKAN|INTEGER|1",
                                      "CAL|INTEGER|1", "ZAIRYOU|BLOB|1", "HIZUKE|BLOB|1",
                                      "MEMO|BLOB|1", "CHECK|INTEGER|1"}));
  // Sorting the index names downwards puts Normal before Mindex, and seqno keeps the columns in
  // key order. That order matters: Mindex sorts by name first and by page last.
  EXPECT_EQ(Query(path_,
                  "SELECT il.name, ii.name FROM pragma_index_list('MN') il, "
                  "pragma_index_info(il.name) ii WHERE il.\"unique\" = 0 "
                  "ORDER BY il.name DESC, ii.seqno"),
            (std::vector<std::string>{"Normal|NUMBER", "Mindex|MIZORAN", "Mindex|JANRU",
                                      "Mindex|BOOK", "Mindex|PAGE"}));

  DishTable t(path_);
  EXPECT_EQ(t.Count(), 0);
  EXPECT_EQ(t.CurrentIndexName(), "Normal");
  t.MoveFirst();
  EXPECT_TRUE(t.AtEnd());
  // With no current record Read throws instead of giving an empty dish, so callers have to ask
  // AtEnd first.
  EXPECT_THROW(t.Read(), StoreError);
  EXPECT_THROW(t.SetIndex("Other"), StoreError);

  // The bytes are compared around the call because Create must refuse an existing file without
  // changing it.
  const std::string before = dir_.Read("MIZORAN.MIZ");
  EXPECT_THROW(DishTable::Create(path_), StoreError);
  EXPECT_EQ(dir_.Read("MIZORAN.MIZ"), before);
}

TEST(DishTableOpenTest, RefusesWhatIsNotADishDatabaseAndLeavesItUntouched) {
  struct Case {
    const char* what;
    void (*make)(const std::string& path);
  };
  // The cases get further step by step: not SQLite at all, no content, table MN without the
  // application id, the id without the table, and both with the wrong columns. Neither the id nor
  // the table name is enough alone.
  const Case cases[] = {
      {"text file",
       [](const std::string& p) {
         std::FILE* f = std::fopen(p.c_str(), "wb");
         std::fputs("SQLite format 3 is not what this is\r\n", f);
         std::fclose(f);
       }},
      {"empty file", [](const std::string& p) { std::fclose(std::fopen(p.c_str(), "wb")); }},
      {"foreign database",
       [](const std::string& p) { Sql(p, "CREATE TABLE MN (x); INSERT INTO MN VALUES (1);"); }},
      {"our id without table MN",
       [](const std::string& p) {
         Sql(p, "PRAGMA application_id = 1112429395; CREATE TABLE T (x);");
       }},
      {"table MN of other columns",
       [](const std::string& p) {
         Sql(p, "PRAGMA application_id = 1112429395; CREATE TABLE MN (x);");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    c.make(dir.File("db"));
    // Taken before the open so that a refused file can be shown to keep its bytes, with no journal
    // or other file left beside it.
    const std::string bytes = dir.Read("db");
    const auto files = FilesIn(dir.path());
    try {
      DishTable t(dir.File("db"));
      ADD_FAILURE() << "opened";
    } catch (const StoreError& e) {
      EXPECT_EQ(e.file(), dir.File("db"));
      EXPECT_NE(e.reason().find("献立データベースではありません"), std::string::npos) << e.reason();
    }
    EXPECT_EQ(dir.Read("db"), bytes);
    EXPECT_EQ(FilesIn(dir.path()), files);
  }

  TempDir dir;
  try {
    // Opening must not create the file, unlike a plain sqlite3_open. The reason also differs from
    // the one for a file of the wrong kind.
    DishTable t(dir.File("missing"));
    ADD_FAILURE() << "opened";
  } catch (const StoreError& e) {
    EXPECT_NE(e.reason().find("ファイルを開けません"), std::string::npos) << e.reason();
  }
  EXPECT_TRUE(FilesIn(dir.path()).empty());
}

TEST_F(DishTableTest, RoundTripKeepsShiftJisBytesAtTheirWidths) {
  Dish d =
      MakeDish(7, "\x95\x5C\x83\x5C\x94\x5C", "\x97\x6E\x90\x48", "Book\\1", -5);  // 表ソ能 / 洋食
  // The two ends of the 16-bit range, which must be stored and read back unchanged.
  d.jikan = 32767;
  d.cal = -32768;
  d.SetIngredient(1, "\x8B\x8D\x93\xF7");
  d.SetIngredient(6, "\x83\x5C\x81\x5B\x83\x58");
  d.hizuke = "250131";
  d.memo = "\x83\x5C\x83\x5C";
  d.check = 1;
  {
    DishTable t(path_);
    t.Insert(d);
  }
  // The dish was inserted as it stood, with its memo still unpadded. It is normalized only now, to
  // compare with what Read gives.
  d.Normalize();
  DishTable t(path_);
  t.MoveFirst();
  ASSERT_FALSE(t.AtEnd());
  EXPECT_EQ(t.Read(), d);
  // Looks past Read at the stored row: the texts are blobs that are already padded to their full
  // widths, not padded only when read.
  EXPECT_EQ(Query(path_,
                  "SELECT typeof(MIZORAN), length(MIZORAN), length(JANRU), length(BOOK), "
                  "length(ZAIRYOU), length(HIZUKE), length(MEMO) FROM MN"),
            std::vector<std::string>{"blob|30|20|30|120|6|70"});
}

TEST_F(DishTableTest, NormalOrdersByNumberThenInsertionAndFindGivesTheFirst) {
  DishTable t(path_);
  for (const auto& [n, name] : std::vector<std::pair<int, std::string>>{
           {3, "c"}, {1, "a1"}, {-2, "neg"}, {1, "a2"}, {2, "b"}, {1, "a3"}}) {
    t.Insert(MakeDish(n, name));
  }
  EXPECT_EQ(WalkNames(t), (std::vector<std::string>{"neg", "a1", "a2", "a3", "b", "c"}));
  EXPECT_EQ(t.Count(), 6);

  // Starts from the other index to show that FindByNumber switches to Normal by itself. Moving on
  // from the first record numbered 1 then gives the next one of that number, in order of
  // insertion.
  t.SetIndex("Mindex");
  t.FindByNumber(1);
  EXPECT_EQ(t.CurrentIndexName(), "Normal");
  ASSERT_FALSE(t.AtEnd());
  EXPECT_EQ(Trim(t.Read().mizoran), "a1");
  t.MoveNext();
  EXPECT_EQ(Trim(t.Read().mizoran), "a2");
  t.FindByNumber(4);
  EXPECT_TRUE(t.AtEnd());

  t.MoveLast();
  EXPECT_EQ(Trim(t.Read().mizoran), "c");
  // Moving past the last record ends the walk, and a further MoveNext at the end is harmless.
  t.MoveNext();
  EXPECT_TRUE(t.AtEnd());
  t.MoveNext();
  EXPECT_TRUE(t.AtEnd());
}

TEST_F(DishTableTest, MindexOrdersByNameGenreBookPageBytewise) {
  // Each neighbouring pair is decided by a different rule: page, then book, then genre, then name.
  // "A" comes before "AB" because its padding blank is smaller than "B", capitals come before
  // small letters, and 0x88 must compare as an unsigned byte to sort last.
  const std::vector<Dish> sorted = {
      MakeDish(1, "A", "", "a", -1),
      MakeDish(2, "A", "", "a", 1),
      MakeDish(3, "A", "", "b", 0),
      MakeDish(4, "A", "x", "", 0),
      MakeDish(5, "AB"),
      MakeDish(6, "a"),
      MakeDish(7, "\x88\x9F"),  // 亜: bytes above ASCII
  };
  DishTable t(path_);
  for (int i : {6, 3, 0, 5, 2, 4, 1}) t.Insert(sorted[static_cast<size_t>(i)]);
  t.SetIndex("Mindex");
  // Choosing an index leaves no current record; a move has to follow.
  EXPECT_TRUE(t.AtEnd());
  std::vector<int> numbers;
  for (t.MoveFirst(); !t.AtEnd(); t.MoveNext()) numbers.push_back(t.Read().number);
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  t.MoveLast();
  EXPECT_EQ(t.Read(), sorted.back());
}

// More records than one fetch holds, so the moves cross batch boundaries.
constexpr int kMany = 600;

std::string NameOf(int i) {
  char buf[16];
  // The four zero-padded digits make byte order agree with number order: N0099 sorts before N0100.
  std::snprintf(buf, sizeof buf, "N%04d", i);
  return buf;
}

TEST_F(DishTableTest, AWalkInMindexCrossesItsBatchesVisitingEveryRecordOnce) {
  DishTable t(path_);
  {
    // One transaction for the 600 inserts spares a commit for each of them.
    DishTable::Transaction tx(t);
    // Numbers fall while names rise, so a walk that followed Normal by mistake would give the
    // names backwards.
    for (int i = 0; i < kMany; ++i) t.Insert(MakeDish(kMany - i, NameOf(i)));
    tx.Commit();
  }
  t.SetIndex("Mindex");
  const std::vector<std::string> visited = WalkNames(t);
  ASSERT_EQ(visited.size(), static_cast<size_t>(kMany));
  EXPECT_TRUE(std::is_sorted(visited.begin(), visited.end()));
  // In a sorted list equal names stand side by side. No such pair and a count of 600 together mean
  // that no record was skipped or visited twice.
  EXPECT_TRUE(std::adjacent_find(visited.begin(), visited.end()) == visited.end());
}

// The writes of the commands name the row read, and write only while it holds the number and
// name read; a name another tool stored as TEXT and unpadded still matches what a read gave.
TEST_F(DishTableTest, RowWritesHoldToTheRowReadAndLeaveNoPosition) {
  const struct {
    const char* what;
    const char* other;  // what another program does between the read and the write
    bool written;
  } cases[] = {
      {"nothing", "", true},
      {"the name as TEXT", "UPDATE MN SET MIZORAN = 'B' WHERE NUMBER = 2", true},
      {"another field", "UPDATE MN SET MEMO = x'41' WHERE NUMBER = 2", true},
      {"renumbered", "UPDATE MN SET NUMBER = 5 WHERE NUMBER = 2", false},
      {"renamed", "UPDATE MN SET MIZORAN = 'C' WHERE NUMBER = 2", false},
      {"deleted", "DELETE FROM MN WHERE NUMBER = 2", false},
  };
  for (const auto& c : cases) {
    for (const bool update : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (update ? ", update" : ", delete"));
      // Each case runs twice, for update and for delete, so the rows are cleared every time.
      Sql(path_, "DELETE FROM MN");
      DishTable t(path_);
      for (const char* name : {"A", "B"}) t.Insert(MakeDish(name[0] - 'A' + 1, name));
      t.FindByNumber(2);
      const DishRow read = t.ReadRow();
      if (*c.other != '\0') Sql(path_, c.other);
      // Taken after the other program's change, since a refused write has to leave that change as
      // it is.
      const std::vector<std::string> before = Query(path_, "SELECT NUMBER, hex(MIZORAN) FROM MN ORDER BY rowid");
      const bool written = update ? t.UpdateRow(read, MakeDish(7, "Z")) : t.DeleteRow(read);
      EXPECT_EQ(written, c.written);
      // Holds for a refused write as well as for a successful one.
      EXPECT_TRUE(t.AtEnd());
      const std::vector<std::string> after = Query(path_, "SELECT NUMBER, hex(MIZORAN) FROM MN ORDER BY rowid");
      if (!c.written) {
        EXPECT_EQ(after, before);
      } else {
        ASSERT_EQ(after.size(), update ? 2u : 1u);
        if (update) {
          // Number 7 and the hex of "Z", the start of the new name. Ordering by rowid keeps the
          // updated row second although its number changed.
          EXPECT_EQ(after[1].substr(0, 4), "7|5A");
        }
      }
    }
  }
}

TEST_F(DishTableTest, InsertDuringAScanIsSeenWhenItSortsAfterThePosition) {
  DishTable t(path_);
  for (int n : {10, 20, 40, 50}) t.Insert(MakeDish(n, NameOf(n)));
  std::vector<int> seen;
  for (t.MoveFirst(); !t.AtEnd(); t.MoveNext()) {
    const int n = t.Read().number;
    seen.push_back(n);
    // The size check limits the inserts to the first visit of a 20. The added record with that
    // number is visited too, as third, and would otherwise insert again without end.
    if (n == 20 && seen.size() == 2) {
      t.Insert(MakeDish(30, "after"));
      t.Insert(MakeDish(5, "before"));
      t.Insert(MakeDish(20, "equal number, later rowid"));
    }
  }
  // The new 20 and 30 sort after the current position and are visited; 5 sorts before it and is
  // not. The inserts do not disturb the position itself.
  EXPECT_EQ(seen, (std::vector<int>{10, 20, 20, 30, 40, 50}));
}

TEST_F(DishTableTest, IntegersOutsideSixteenBitsAreRefusedNotWrapped) {
  DishTable t(path_);
  // Each entry pushes one field out of the range -32768 to 32767. Wrapped to 16 bits, 32768 would
  // turn into -32768 and be stored as a plausible value.
  const std::vector<void (*)(Dish&)> spoil = {
      [](Dish& d) { d.number = 32768; }, [](Dish& d) { d.page = -32769; },
      [](Dish& d) { d.jikan = 100000; }, [](Dish& d) { d.cal = 32768; },
      [](Dish& d) { d.check = -40000; }};
  for (size_t i = 0; i < spoil.size(); ++i) {
    SCOPED_TRACE(i);
    Dish d = MakeDish(1, "x");
    spoil[i](d);
    EXPECT_THROW(t.Insert(d), StoreError);
  }
  EXPECT_EQ(t.Count(), 0);

  t.Insert(MakeDish(1, "x"));
  t.MoveFirst();
  Dish d = MakeDish(1, "y");
  d.cal = 70000;
  EXPECT_THROW(t.UpdateRow(t.ReadRow(), d), StoreError);
  // The refused update must leave the old row whole, with neither the new name nor the new
  // calories.
  t.MoveFirst();
  EXPECT_EQ(t.Read(), MakeDish(1, "x"));
}

TEST_F(DishTableTest, RowsWrittenByOtherMeansAreReadSafely) {
  std::string blanks = "x'";
  for (int i = 0; i < kZairyouWidth; ++i) blanks += "20";
  blanks += "'";
  // Genre "A", an empty book, page and time. The calories follow as a separate argument because
  // the bad rows differ there.
  const std::string rest = ", x'41', x'', 0, 0, ";
  auto row = [&](const std::string& number, const std::string& name, const std::string& cal) {
    return "INSERT INTO MN VALUES (" + number + ", " + name + rest + cal + ", " + blanks +
           ", x'', x'', 0);";
  };
  // Short TEXT names fill more than one fetch, so later moves seek from a key that only
  // matches the row as stored, not as a read normalizes it.
  const int kFillers = 300;
  // The recursive query makes 300 rows numbered 1000 to 1299 with names A000 to A299. After them
  // come two dishes named Soup, one TEXT and one blob, a 40-byte name, and two rows whose calories
  // are out of range or not a number.
  Sql(path_, "WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM c WHERE i < " +
                 std::to_string(kFillers - 1) +
                 ") INSERT INTO MN SELECT 1000 + i, printf('A%03d', i)" + rest + "0, " + blanks +
                 ", x'', x'', 0 FROM c;" + row("1", "'Soup'", "0") + row("2", "x'536F7570'", "0") +
                 row("3", "x'" + std::string(80, '4') + "'", "0") + row("4", "'Bad'", "40000") +
                 row("5", "'Text'", "'abc'"));
  DishTable t(path_);
  t.SetIndex("Mindex");
  std::vector<int> numbers;
  for (t.MoveFirst(); !t.AtEnd(); t.MoveNext()) {
    Dish d;
    // Read throws for a row it cannot represent, but the position stays usable: continue still
    // runs MoveNext, and -1 marks the place in the order.
    try {
      d = t.Read();
    } catch (const StoreError&) {
      numbers.push_back(-1);
      continue;
    }
    numbers.push_back(d.number);
    EXPECT_EQ(d.janru, "A" + std::string(19, ' '));
    if (d.number >= 1000) {
      // NameOf gives "N0007" for 7; without its first two characters and with "A" in front this is
      // "A007", the stored name.
      EXPECT_EQ(Trim(d.mizoran), "A" + NameOf(d.number - 1000).substr(2));
    } else {
      EXPECT_EQ(d.mizoran, d.number == 3 ? std::string(30, 'D') : "Soup" + std::string(26, ' '));
    }
    EXPECT_EQ(d.memo, std::string(kMemoWidth, ' '));
  }
  // TEXT sorts before BLOB, blobs bytewise; the bad rows are refused, and the walk still
  // visits each row once.
  std::vector<int> expected;
  for (int i = 0; i < kFillers; ++i) expected.push_back(1000 + i);
  // After the fillers come the TEXT names Bad, Soup and Text, of which the first and last are
  // unreadable. Then come the blobs: the name of "D" bytes (number 3) before "Soup" (number 2).
  expected.insert(expected.end(), {-1, 1, -1, 3, 2});
  EXPECT_EQ(numbers, expected);
}

// Another tool may have stored a text that ends in a lone lead byte at the field's full width;
// a read makes it whole as a write would, so the detail area's "]" is never swallowed.
TEST_F(DishTableTest, TextsReadAreMadeWholeAsTextsWritten) {
  std::string blanks = "x'";
  for (int i = 0; i < kZairyouWidth; ++i) blanks += "20";
  blanks += "'";
  Sql(path_, "INSERT INTO MN VALUES (1, x'" + std::string(58, '4') + "2096', x'96', x'', 0, 0, 0, " +
                 blanks + ", x'', x'4196', 0);");
  DishTable t(path_);
  t.MoveFirst();
  const Dish d = t.Read();
  EXPECT_EQ(d.mizoran, std::string(29, 'D') + " ");
  // The stored genre is the single byte 0x96. With nothing to pair with it becomes a blank, and
  // padding fills the rest; the memo loses its last byte in the same way.
  EXPECT_EQ(d.janru, std::string(kJanruWidth, ' '));
  EXPECT_EQ(d.memo, "A" + std::string(kMemoWidth - 1, ' '));
}

// The sqlite3 shell or a backup may hold the file for a moment: the program waits for the
// lock (up to 5 seconds) rather than failing at once.
TEST_F(DishTableTest, WaitsForALockHeldByAnotherProgram) {
  DishTable t(path_);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  // The other connection holds the exclusive lock for 300 ms, well within the wait, and commits
  // while Insert is blocked on the main thread.
  std::thread release([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  });
  // Catching a throw here matters for the thread too: leaving the test with it still joinable
  // would end the whole program.
  EXPECT_NO_THROW(t.Insert(MakeDish(1, "x")));
  release.join();
  sqlite3_close(other);
  EXPECT_EQ(t.Count(), 1);
}

// SQLite calls a write to a file deleted under it "a readonly database"; the user is told what
// happened instead.
TEST_F(DishTableTest, ADeletedDatabaseIsReportedAsDeleted) {
  DishTable t(path_);
  t.Insert(MakeDish(1, "x"));
  // The open connection still has the file after its name is gone, so the loss shows only when the
  // next write is tried.
  ASSERT_EQ(::unlink(path_.c_str()), 0);
  try {
    t.Insert(MakeDish(2, "y"));
    ADD_FAILURE() << "wrote to a deleted file";
  } catch (const StoreError& e) {
    EXPECT_NE(e.reason().find("削除されたか移動されました"), std::string::npos) << e.reason();
  }
}

TEST_F(DishTableTest, TransactionWithoutCommitLeavesTheTableAsBefore) {
  {
    DishTable t(path_);
    t.Insert(MakeDish(1, "a"));
    t.Insert(MakeDish(2, "b"));
    {
      DishTable::Transaction tx(t);
      // A second transaction on the same table is refused while one is open, and the outer one
      // goes on working, as the writes below show.
      EXPECT_THROW({ DishTable::Transaction inner(t); }, StoreError);
      t.MoveFirst();
      EXPECT_TRUE(t.UpdateRow(t.ReadRow(), MakeDish(5, "changed")));
      // The first record now has number 5 and so has become the last; this deletes the changed
      // record, not "b". With the insert that makes two records, "b" and "c", as seen from inside
      // the transaction.
      t.MoveLast();
      EXPECT_TRUE(t.DeleteRow(t.ReadRow()));
      t.Insert(MakeDish(3, "c"));
      EXPECT_EQ(t.Count(), 2);
    }
    // Leaving the block without Commit undoes the three writes and also drops the current record.
    EXPECT_TRUE(t.AtEnd());
    EXPECT_EQ(WalkNames(t), (std::vector<std::string>{"a", "b"}));
    {
      DishTable::Transaction tx(t);
      t.Insert(MakeDish(3, "c"));
      tx.Commit();
    }
  }
  DishTable t(path_);
  EXPECT_EQ(WalkNames(t), (std::vector<std::string>{"a", "b", "c"}));
  // The reopened table shows that the commit reached the file, and the listing that no journal was
  // left beside it.
  EXPECT_EQ(FilesIn(dir_.path()), std::vector<std::string>{"MIZORAN.MIZ"});
}

}  // namespace
}  // namespace store
