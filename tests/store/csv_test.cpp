#include "store/csv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "store/csv_table.h"
#include "store/csv_table_test.h"
#include "store/dish_table.h"
#include "support/dish_fixture.h"
#include "support/temp_dir.h"
#include "text/sjis.h"
#include "text/text.h"

namespace store {
namespace {

using testing_support::RawDish;
using testing_support::TempDir;
using text::sjis::Sj;
using Items = std::vector<std::string>;
using Views = std::vector<std::string_view>;

// 表 and ソ end in the byte 5C; a comma or quote beside them must still count.
const std::string kHyou = "\x95\x5C", kSo = "\x83\x5C";

// The records of a text as the import reads them: each a list of item values; an item whose
// quote never closes ends its record with "<unclosed>" after its text.
std::vector<Items> ReadRecords(std::string_view text) {
  std::vector<Items> records;
  csv::RecordReader reader(text);
  std::string buffer;
  while (reader.NextRecord()) {
    Items items;
    csv::Item item;
    while (reader.NextItem(item)) {
      items.emplace_back(csv::ItemValue(item, buffer));
      if (item.unclosed) items.emplace_back("<unclosed>");
    }
    records.push_back(items);
  }
  return records;
}

TEST(CsvRecordReaderTest, ReadsItemsAsCommaSeparatedInput) {
  struct Case {
    const char* name;
    std::string line;
    Items items;
  };
  const Case cases[] = {
      {"plain items", "a,b,c", {"a", "b", "c"}},
      {"blanks before an item are skipped, after it kept", "  a , b", {"a ", "b"}},
      {"empty items", "a,,b", {"a", "", "b"}},
      {"a final comma gives an empty item", "a,b,", {"a", "b", ""}},
      {"blank line", "   ", {""}},
      {"quoted item holds commas", "\"a,b\",c", {"a,b", "c"}},
      {"blanks before a quoted item", "x,  \"a,b\"", {"x", "a,b"}},
      {"doubled quotes stand for one", "\"say \"\"hi\"\", ok\",x", {"say \"hi\", ok", "x"}},
      {"only a doubled quote", "\"\"\"\",x", {"\"", "x"}},
      {"a doubled quote first", "\"\"\"a\",x", {"\"a", "x"}},
      // Files of the old system, which never doubled a quote, read as they always did.
      {"text after the closing quote is dropped", "\"ab\"cd,e", {"ab", "e"}},
      {"dropped text may hold quotes", "\"ab\"c\"d,e", {"ab", "e"}},
      {"quote inside an unquoted item is text", "a\"b,c", {"a\"b", "c"}},
      {"doubled quote inside an unquoted item is text", "a\"\"b,c", {"a\"\"b", "c"}},
      {"empty quoted item", "\"\",x", {"", "x"}},
      {"unclosed quote runs to the end", "\"ab,cd", {"ab,cd", "<unclosed>"}},
      {"doubled quote before an unclosed end", "\"a\"\"", {"a\"", "<unclosed>"}},
      {"trail byte 5C before a comma", kHyou + "," + kSo, {kHyou, kSo}},
      {"trail byte 5C inside quotes", "\"" + kSo + "\"," + kHyou + "\"", {kSo, kHyou + "\""}},
      {"trail byte 5C before a doubled quote", "\"" + kSo + "\"\"\",x", {kSo + "\"", "x"}},
      {"lone lead byte before a comma", "\x81,b", {"\x81", "b"}},
      {"lone lead byte before a closing quote", "\"\x81\",b", {"\x81", "b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadRecords(c.line), std::vector<Items>{c.items}) << c.name;
}

// A line end ends a record unless it stands inside quotes, where it is a blank of the text
// and the line count goes on.
TEST(CsvRecordReaderTest, OneRecordALineAndLineEndsInsideQuotes) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<Items> records;
  };
  const Case cases[] = {
      {"CR LF, LF and CR each end a line", "a,b\r\nc\nd\re", {{"a", "b"}, {"c"}, {"d"}, {"e"}}},
      {"a final line end makes no record", "a\r\n", {{"a"}}},
      {"an empty line is a record of an empty item", "a\r\n\r\nb", {{"a"}, {""}, {"b"}}},
      {"a line end inside quotes is a blank", "\"one\r\ntwo\nthree\rfour\",x\r\ny",
       {{"one two three four", "x"}, {"y"}}},
      {"with a doubled quote beside it", "\"say \"\"hi\r\n\"\"\",x", {{"say \"hi \"", "x"}}},
      {"a quote opened on one line and never closed", "a\r\n\"b\r\nc,d\r\n", {{"a"}, {"b c,d ", "<unclosed>"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadRecords(c.text), c.records) << c.name;

  // Lines are counted past a line end inside quotes.
  csv::RecordReader reader("a\r\n\"b\r\nc\nd\",e\r\nf");
  std::vector<std::pair<int, int>> lines;  // record line, item line
  csv::Item item;
  while (reader.NextRecord())
    while (reader.NextItem(item)) lines.emplace_back(reader.record_line(), item.line);
  EXPECT_EQ(lines, (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {2, 4}, {5, 5}}));
}

TEST(CsvParseNumberTest, DecimalValueRoundedHalfToEven) {
  using csv::NumberFault;
  struct Case {
    const char* item;
    NumberFault fault;
    int value;
  };
  // A tie goes to the even neighbour, and the range is checked after rounding: 32767.5 becomes
  // 32768 and is out of range, while -32768.5 becomes -32768 and fits. Length alone is no fault,
  // as leading zeros may run on. A text that is not decimal is reported as such even when its
  // digits would also be out of range, as in the last case.
  const Case cases[] = {
      {"", NumberFault::kNone, 0},
      {"   ", NumberFault::kNone, 0},
      {"12", NumberFault::kNone, 12},
      {" 12 ", NumberFault::kNone, 12},
      {"-7", NumberFault::kNone, -7},
      {"+7", NumberFault::kNone, 7},
      {"007", NumberFault::kNone, 7},
      {"2.5", NumberFault::kNone, 2},
      {"3.5", NumberFault::kNone, 4},
      {"2.51", NumberFault::kNone, 3},
      {"2.49999", NumberFault::kNone, 2},
      {"2.500", NumberFault::kNone, 2},
      {"-2.5", NumberFault::kNone, -2},
      {"-3.5", NumberFault::kNone, -4},
      {".5", NumberFault::kNone, 0},
      {"5.", NumberFault::kNone, 5},
      {"32767", NumberFault::kNone, 32767},
      {"32767.4", NumberFault::kNone, 32767},
      {"-32768", NumberFault::kNone, -32768},
      {"-32768.5", NumberFault::kNone, -32768},
      {"0000000000000000000012", NumberFault::kNone, 12},
      {"32768", NumberFault::kOutOfRange, 0},
      {"32767.5", NumberFault::kOutOfRange, 0},
      {"-32769", NumberFault::kOutOfRange, 0},
      {"99999999999999999999999", NumberFault::kOutOfRange, 0},
      {"12a", NumberFault::kNotDecimal, 0},
      {"1 2", NumberFault::kNotDecimal, 0},
      {"-", NumberFault::kNotDecimal, 0},
      {".", NumberFault::kNotDecimal, 0},
      {"1e3", NumberFault::kNotDecimal, 0},
      {"--1", NumberFault::kNotDecimal, 0},
      {"1.2.3", NumberFault::kNotDecimal, 0},
      {"\xEF\xBC\x91", NumberFault::kNotDecimal, 0},  // a full-width digit, as bytes
      {"99999999999999999999x", NumberFault::kNotDecimal, 0},
  };
  for (const Case& c : cases) {
    // No case expects -1, so a parser that reports no fault but leaves the value unset fails here.
    int value = -1;
    EXPECT_EQ(csv::ParseNumber(c.item, value), c.fault) << '"' << c.item << '"';
    // On a fault the value is not looked at; the 0 in those rows only fills the field.
    if (c.fault == NumberFault::kNone) {
      EXPECT_EQ(value, c.value) << '"' << c.item << '"';
    }
  }
}

TEST(CsvDishLineTest, WritesTrimmedFieldsAndQuotesWhatWouldSplit) {
  // Blanks on both sides of the name are trimmed in the line, so leading blanks do not survive an
  // export.
  Dish d = RawDish(1, "  " + Sj(u8"肉じゃが") + " ", Sj(u8"和食"), Sj(u8"家庭料理の基本"), 12);
  d.jikan = 30;
  d.cal = 0;
  d.SetIngredient(1, Sj(u8"じゃがいも"));
  d.SetIngredient(2, Sj(u8"牛肉"));
  std::string out;
  EXPECT_TRUE(csv::AppendDishLine(d, out));
  // Empty fields keep their commas: thirteen commas for fourteen items, whatever the dish leaves
  // blank. The blank date is the empty item after the 0.
  EXPECT_EQ(out, Sj(u8"肉じゃが,和食,家庭料理の基本,12,30,0,,じゃがいも,牛肉,,,,,") + "\r\n");

  struct Case {
    const char* name;
    std::string memo;
    std::string field;
    bool faithful;
  };
  // Quoting alone loses nothing and counts as faithful; replacing a byte with a blank does not.
  // The literal "a\x1A" "b" is split because a hex escape takes every hex digit that follows, and
  // b is one.
  const Case cases[] = {
      {"plain", "ab", "ab", true},
      {"comma: quoted", "a,b", "\"a,b\"", true},
      {"comma beside trail byte 5C", kSo + "," + kHyou, "\"" + kSo + "," + kHyou + "\"", true},
      {"quote inside: quoted and doubled", "a\"b", "\"a\"\"b\"", true},
      {"leading quote", "\"ab", "\"\"\"ab\"", true},
      {"comma and quote", "a,\"b", "\"a,\"\"b\"", true},
      {"trail byte 5C before a quote", kSo + "\"", "\"" + kSo + "\"\"\"", true},
      {"line feed: a blank", "a\nb", "a b", false},
      {"carriage return, which ends a line too", "a\rb", "a b", false},
      {"end-of-file byte: a blank", "a\x1A" "b", "a b", false},
      {"end-of-file byte beside a comma", "a,\x1A", "\"a, \"", false},
  };
  for (const Case& c : cases) {
    Dish m = RawDish(1, "x", "", "", -3, c.memo);
    // AppendDishLine adds to what the string already holds, so each case starts with an empty one.
    std::string line;
    EXPECT_EQ(csv::AppendDishLine(m, line), c.faithful) << c.name;
    // The memo is the last item, so the field under test stands directly before the line end.
    EXPECT_EQ(line, "x,,,-3,0,0,,,,,,,," + c.field + "\r\n") << c.name;
  }
}


TEST_F(CsvTableTest, ImportCutsTextsToTheirWidthsAndLeavesMissingItemsBlank) {
  const std::string long_name(40, 'n'), long_memo(75, 'm');
  // A cut through a double-byte character leaves no lone lead byte.
  const std::string cut_name = std::string(29, 'x') + kHyou;
  const std::string cut_ingredient = cut_name.substr(10);  // 21 bytes
  const CsvImport got = ImportCsv(*table_,
                                  File({long_name + ",genre,book,12,30,0,512,i1,i2,,,,," + long_memo, "a,b,c",
                                        cut_name + ",,,,,,," + cut_ingredient + "," + cut_ingredient}),
                                  9999);
  ASSERT_TRUE(got.status.ok()) << text::sjis::ToUtf8(got.status.message());
  const std::vector<Dish> all = All();
  ASSERT_EQ(all.size(), 3u);
  const Dish& d = all[0];
  EXPECT_EQ(d.mizoran, std::string(30, 'n'));
  EXPECT_EQ(d.janru, "genre" + std::string(15, ' '));
  EXPECT_EQ(d.page, 12);
  EXPECT_EQ(d.jikan, 30);
  EXPECT_EQ(d.hizuke, "512   ");
  EXPECT_EQ(d.Ingredient(2), "i2" + std::string(18, ' '));
  EXPECT_EQ(d.memo, std::string(70, 'm'));
  // Only three items: the rest is empty, the numbers 0.
  EXPECT_EQ(all[1], RawDish(2, "a", "b", "c"));
  EXPECT_EQ(all[2].mizoran, std::string(29, 'x') + " ");
  EXPECT_EQ(all[2].zairyou, std::string(19, 'x') + " " + std::string(19, 'x') + std::string(81, ' '));
}

TEST_F(CsvTableTest, ImportNumbersAfterTheHighestAndKeepsItsCheck) {
  Dish high = RawDish(57, "high");
  high.check = 4;
  Insert({RawDish(3, "low"), high});
  const CsvImport got = ImportCsv(*table_, File({"a,,,1,2,3,,,,,,,,m", "b,,,,,,,,,,,,,"}), 9999);
  ASSERT_TRUE(got.status.ok()) << text::sjis::ToUtf8(got.status.message());
  EXPECT_EQ(got.dishes, 2);
  const std::vector<Dish> all = All();
  ASSERT_EQ(all.size(), 4u);
  Dish a = RawDish(58, "a", "", "", 1, "m");
  a.jikan = 2;
  a.cal = 3;
  a.check = 4;
  Dish b = RawDish(59, "b");
  b.check = 4;
  EXPECT_EQ(all[2], a);
  EXPECT_EQ(all[3], b);
}

TEST_F(CsvTableTest, ImportTakesOneDishALine) {
  const std::vector<std::string> lines = {
      "",                            // blank lines are skipped, also between dishes
      "a,g,b,1,2,3,d,i1,i2,i3",     // a short line leaves the rest blank
      "next,,,,,,,,,,,,,memo",
      "   ",
      ",,,,,,,,,,,,,",              // as are lines whose items are all blank
      " , \"\" , ,,,,,,,,,,,,,,,,,,,,,,,,,,,,,",
      "\"two\r\nlines\",,,,,,,,,,,,,\"a memo\nof three\r\nlines\"",
      "x,y",
      "\x1A",                       // the end-of-file byte of the old system
  };
  const CsvImport got = ImportCsv(*table_, File(lines), 9999);
  ASSERT_TRUE(got.status.ok()) << text::sjis::ToUtf8(got.status.message());
  const std::vector<Dish> all = All();
  ASSERT_EQ(all.size(), 4u);
  Dish a = RawDish(1, "a", "g", "b", 1);
  a.jikan = 2;
  a.cal = 3;
  a.hizuke = "d     ";
  a.SetIngredient(1, "i1");
  a.SetIngredient(2, "i2");
  a.SetIngredient(3, "i3");
  EXPECT_EQ(all[0], a);
  EXPECT_EQ(all[1], RawDish(2, "next", "", "", 0, "memo"));
  // A line end inside quotes is a blank, as the export writes one.
  EXPECT_EQ(all[2], RawDish(3, "two lines", "", "", 0, "a memo of three lines"));
  EXPECT_EQ(all[3], RawDish(4, "x", "y"));

  // A final 1A right after the last item, and an empty file.
  ASSERT_TRUE(ImportCsv(*table_, "z,,,,,,,,,,,,,last\x1A", 9999).status.ok());
  EXPECT_EQ(All().back().memo, "last" + std::string(66, ' '));
  EXPECT_EQ(ImportCsv(*table_, "", 9999).dishes, 0);
  EXPECT_EQ(ImportCsv(*table_, ",,,,,,,,,,,,,\r\n,,,,,,,,,,,,,\r\n", 9999).dishes, 0);
  EXPECT_EQ(All().size(), 5u);
}

TEST_F(CsvTableTest, FaultyFileImportsNothingAndNamesTheDishAndItem) {
  Insert({RawDish(1, "old")});
  const std::string good = "a,,,1,2,3,,,,,,,,";
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    int limit;
    std::string message;
  };
  const Case cases[] = {
      {"not decimal", {good, "b,,,1,x2,3,,,,,,,,"}, 9999,
       "2件目(2行目)の時間が数値ではありません. 何も入力しません."},
      {"out of range", {good, "c,,,1,2,40000"}, 9999,
       "2件目(2行目)のｶﾛﾘｰが -32768～32767 の外です. 何も入力しません."},
      {"past the dish limit", {good, good, good}, 3,
       "3件目(3行目)で献立が 3 件を超えます. 何も入力しません."},
      // A text holding a comma, written unquoted by the old system, would shift every later
      // dish by one item.
      {"a fifteenth item", {good, "", "b,a,,1,2,3,,,,,,,,", "c,,,1,2,3,,,,,,,,x,"}, 9999,
       "3件目(4行目)の項目が 15 個あります(14 個まで). 何も入力しません."},
      {"a quote that never closes", {good, "\"b,c", "d,,,,,,,,,,,,,", "", "e"}, 9999,
       "2件目(2行目)の \" が閉じていません. 何も入力しません."},
      {"a fault after a memo of two lines names its own line", {"\"a\r\nb\",,,,,,,,,,,,,\"c\r\nd\"", "e,,,x"},
       9999, "2件目(4行目)のﾍﾟｰｼﾞが数値ではありません. 何も入力しません."},
      {"a date that is none", {good, "b,,,,,,2026/13/45"}, 9999,
       "2件目(2行目)の最終日が読めません(2026/13/45). 何も入力しません."},
      // Row 24 holds 69 bytes after "[RET:確認] ": the date is cut to fit, the closing words
      // kept.
      {"a day before 1970", {"b,,,,,,\"  1965/01/01 \""}, 9999,
       "1件目(1行目)の最終日が 1970 年より前です(1965/0…). 何も入力しません."},
      {"a day after 2069", {"b,,,,,,2070-01-01"}, 9999,
       "1件目(1行目)の最終日が 2069 年より後です(2070-0…). 何も入力しません."},
      {"a long date is cut", {"b,,,,,,\"2026/12/01 " + std::string(60, '9') + "\""}, 9999,
       "1件目(1行目)の最終日が読めません(2026/12/01 999…). 何も入力しません."},
      {"large numbers leave out the closing words", {std::string(100000, '\n') + "b" + std::string(123456, ',')},
       9999, "1件目(100001行目)の項目が 123457 個あります(14 個まで)."},
  };
  for (const Case& c : cases) {
    const CsvImport got = ImportCsv(*table_, File(c.lines), c.limit);
    EXPECT_FALSE(got.status.ok()) << c.name;
    EXPECT_EQ(text::sjis::ToUtf8(got.status.message()), c.message)
        << c.name;
    EXPECT_EQ(got.dishes, 0) << c.name;
    EXPECT_EQ(table_->Count(), 1) << c.name;
  }

  table_->SetIndex("Normal");
  table_->MoveFirst();
  ASSERT_TRUE(table_->UpdateRow(table_->ReadRow(), RawDish(32766, "old")));
  const CsvImport numbers = ImportCsv(*table_, File({good, good}), 9999);
  EXPECT_EQ(text::sjis::ToUtf8(numbers.status.message()),
            "2件目(2行目)で献立の番号が 32767 を超えます. 何も入力しません.");
  EXPECT_EQ(table_->Count(), 1);
}

TEST_F(CsvTableTest, ExportWritesTheListedDishesInListOrder) {
  Insert({RawDish(1, "one"), RawDish(2, "two,2"), RawDish(3, "three", "", "", 0, "a\nb"),
          RawDish(4, "a,\"b")});
  // 99 belongs to no record. It is passed over without an empty line and is not counted, hence 4
  // dishes from 5 numbers.
  const CsvExport got = ExportCsv(*table_, {3, 1, 99, 2, 4});
  EXPECT_EQ(got.content,
            "three,,,0,0,0,,,,,,,,a b\r\n"
            "one,,,0,0,0,,,,,,,,\r\n"
            "\"two,2\",,,0,0,0,,,,,,,,\r\n"
            "\"a,\"\"b\",,,0,0,0,,,,,,,,\r\n");
  EXPECT_EQ(got.dishes, 4);
  // Only the line feed in the memo of "three" is lost; the names that needed quotes are written
  // whole.
  EXPECT_EQ(got.unfaithful, 1);
}

// An export of thousands of dishes is written in pieces, never held whole: the pieces make
// the same file, and a writer that takes no more ends the walk.
TEST_F(CsvTableTest, ExportInPiecesMakesTheSameFileAndStopsWhenRefused) {
  std::vector<Dish> many;
  for (int i = 1; i <= 2000; ++i) many.push_back(RawDish(i, "dish " + std::to_string(i), "genre", "book", i, std::string(60, 'm')));
  {
    DishTable::Transaction work(*table_);
    Insert(many);
    work.Commit();
  }
  std::vector<int> numbers;
  for (int i = 1; i <= 2000; ++i) numbers.push_back(i);
  const std::string whole = ExportCsv(*table_, numbers).content;
  std::vector<size_t> pieces;
  std::string joined;
  const CsvExport in_pieces = ExportCsv(*table_, numbers, [&](std::string_view piece) {
    pieces.push_back(piece.size());
    joined += piece;
    return true;
  });
  EXPECT_EQ(joined, whole);
  EXPECT_TRUE(in_pieces.content.empty());
  EXPECT_EQ(in_pieces.dishes, 2000);
  ASSERT_GE(pieces.size(), 2u);
  for (const size_t n : pieces) EXPECT_LE(n, 70u << 10);
  int given = 0;
  ExportCsv(*table_, numbers, [&](std::string_view) { return ++given > 1 ? false : true; });
  EXPECT_EQ(given, 2);
}

// A rising list is exported by one walk through the table, any other by a find per number;
// both must write what a find by number gives, also for numbers that two records share.
TEST_F(CsvTableTest, ExportWritesWhatFindByNumberGives) {
  // Number 2 is held by two records, and the records go in out of number order. A walk meets both
  // twos but may write only the one a find gives.
  Insert({RawDish(5, "five"), RawDish(2, "two-a"), RawDish(1, "one"), RawDish(2, "two-b"),
          RawDish(7, "seven")});
  // In the walked lists 3, -4 and 40000 have no record: one falls in a gap, the others lie before
  // the first and after the last number. {1, 2, 2, 5} repeats a number, so its dish must be
  // written twice.
  const std::vector<std::vector<int>> lists = {
      // rising and long enough to be walked, also over numbers no record has
      {1, 2, 5, 7}, {1, 2, 3, 7}, {-4, 1, 2, 5, 40000},
      // found one by one
      {2, 7}, {1, 2, 2, 5}, {7, 5, 2}, {}};
  for (const std::vector<int>& list : lists) {
    std::string want;
    for (const int n : list) {
      // Builds the expected text by the plain way, one find per number; AtEnd after the find means
      // that no record has it.
      table_->FindByNumber(n);
      if (!table_->AtEnd()) csv::AppendDishLine(table_->Read(), want);
    }
    EXPECT_EQ(ExportCsv(*table_, list).content, want) << ::testing::PrintToString(list);
  }
}

TEST_F(CsvTableTest, ExportedTableImportsBackIntoTheSameDishes) {
  std::vector<Dish> dishes;
  for (int n = 1; n <= 60; ++n) {
    Dish d = RawDish(n, Sj(u8"料理") + std::to_string(n), Sj(u8"和食"), kHyou + kSo, n * 3 - 90,
                     n % 3 == 0 ? Sj(u8"甘め, ") + kSo + Sj(u8"は控えめ,") : "");
    d.jikan = -n;
    d.cal = 32767 - n;
    d.hizuke = n % 2 == 0 ? "   512" : "261201";
    d.SetIngredient(n % 6 + 1, kSo + ",x");
    dishes.push_back(d);
  }
  Insert(dishes);
  std::vector<int> numbers;
  for (int n = 1; n <= 60; ++n) numbers.push_back(n);
  const CsvExport exported = ExportCsv(*table_, numbers);
  EXPECT_EQ(exported.unfaithful, 0);

  const CsvImport imported = ImportCsv(*table_, exported.content, 9999);
  ASSERT_TRUE(imported.status.ok()) << text::sjis::ToUtf8(imported.status.message());
  const std::vector<Dish> all = All();
  ASSERT_EQ(all.size(), 120u);
  for (size_t i = 0; i < 60; ++i) {
    Dish want = dishes[i];
    want.number = static_cast<int>(61 + i);
    if (want.hizuke == "   512") want.hizuke = "512   ";  // trimmed on export
    EXPECT_EQ(all[60 + i], want) << i;
  }
}

// Texts holding what the file format itself uses come back as they went out; an end-of-file
// byte, which would end the file there, comes back as a blank.
TEST_F(CsvTableTest, TextsHoldingQuotesCommasAndEndMarksReadBack) {
  struct Case {
    const char* name;
    std::string text;
    std::string back;
  };
  const Case cases[] = {
      {"a quote", "a\"b", "a\"b"},
      {"a quote first", "\"ab", "\"ab"},
      {"quotes around", "\"ab\"", "\"ab\""},
      {"a comma", "a,b", "a,b"},
      {"a quote and a comma", "say \"hi\", then", "say \"hi\", then"},
      {"a comma then a quote", "a,\"b", "a,\"b"},
      {"a doubled quote", "a\"\"b", "a\"\"b"},
      {"only doubled quotes", "\"\"", "\"\""},
      {"trail byte 5C before a quote and a comma", kSo + "\"," + kHyou, kSo + "\"," + kHyou},
      {"an end-of-file byte", "a\x1A" "b", "a b"},
      {"an end-of-file byte and a quote", "\x1A\"", " \""},
  };
  for (const Case& c : cases) {
    const std::string path = dir_.File(std::string(c.name) + ".miz");
    DishTable::Create(path);
    DishTable table(path);
    Dish d = RawDish(1, c.text, c.text, "", 7, c.text);
    d.SetIngredient(3, c.text);
    table.Insert(d);
    const CsvExport exported = ExportCsv(table, {1});
    EXPECT_EQ(exported.unfaithful, c.back == c.text ? 0 : 1) << c.name;

    // Another dish after it shows that nothing ran over into the next one.
    const CsvImport imported = ImportCsv(table, exported.content + "next,,,,,,,,,,,,,\r\n", 9999);
    ASSERT_TRUE(imported.status.ok()) << c.name << ": " << text::sjis::ToUtf8(imported.status.message());
    ASSERT_EQ(table.Count(), 3) << c.name << "\n" << exported.content;
    Dish want = RawDish(2, c.back, c.back, "", 7, c.back);
    want.SetIngredient(3, c.back);
    table.FindByNumber(2);
    EXPECT_EQ(table.Read(), want) << c.name << "\n" << exported.content;
    table.FindByNumber(3);
    EXPECT_EQ(table.Read().mizoran, text::Fit("next", kNameWidth)) << c.name;
  }
}

TEST_F(CsvTableTest, ImportTellsOfWhatFollowsTheEndOfFileByte) {
  struct Case {
    const char* name;
    std::string bytes;
    bool unread;
  };
  // Line ends and further end-of-file bytes after the first one do not count as unread content,
  // but a single blank does.
  const Case cases[] = {
      {"no end-of-file byte", "a,,,,,,,,,,,,,\r\n", false},
      {"at the very end", "a,,,,,,,,,,,,,\r\n\x1A", false},
      {"then line ends and another", "a,,,,,,,,,,,,,\x1A\r\n\x1A\n", false},
      {"then a dish", "a,,,,,,,,,,,,,\r\n\x1A" "b,,,,,,,,,,,,,\r\n", true},
      {"then a blank", "a,,,,,,,,,,,,,\r\n\x1A ", true},
  };
  for (const Case& c : cases) {
    // Taken anew for each case, since every import leaves a dish in the shared table.
    const int before = table_->Count();
    const CsvImport got = ImportCsv(*table_, c.bytes, 9999);
    EXPECT_TRUE(got.status.ok()) << c.name;
    // Reading stops at the end-of-file byte and the import still succeeds with the dish before it;
    // unread_after_end alone tells that more followed.
    EXPECT_EQ(got.dishes, 1) << c.name;
    EXPECT_EQ(table_->Count(), before + 1) << c.name;
    EXPECT_EQ(got.unread_after_end, c.unread) << c.name;
  }
}

// A file from a spreadsheet is UTF-8, with or without its byte-order mark; the old system's
// is Shift-JIS. Either way the dish holds Shift-JIS.
TEST_F(CsvTableTest, ImportReadsUtf8FilesAsShiftJis) {
  Insert({RawDish(1, "old")});
  const std::string memo = Sj(u8"甘め, ﾀﾚ多め");
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"UTF-8 after a byte-order mark", "\xEF\xBB\xBF" "肉じゃが,和食,,1,,,,じゃがいも,,,,,,\"甘め, ﾀﾚ多め\"\r\n"},
      {"plain UTF-8", "肉じゃが,和食,,1,,,,じゃがいも,,,,,,\"甘め, ﾀﾚ多め\"\n"},
      {"Shift-JIS, valid UTF-8 only in its ASCII",
       Sj(u8"肉じゃが,和食,,1,,,,じゃがいも,,,,,,\"") + memo + "\"\r\n"},
  };
  for (const Case& c : cases) {
    const CsvImport got = ImportCsv(*table_, c.bytes, 9999);
    ASSERT_TRUE(got.status.ok()) << c.name << ": " << text::sjis::ToUtf8(got.status.message());
    const Dish last = All().back();
    EXPECT_EQ(last.mizoran, text::Fit(Sj(u8"肉じゃが"), kNameWidth)) << c.name;
    EXPECT_EQ(last.janru, text::Fit(Sj(u8"和食"), kJanruWidth)) << c.name;
    EXPECT_EQ(last.Ingredient(1), text::Fit(Sj(u8"じゃがいも"), kIngredientWidth)) << c.name;
    EXPECT_EQ(last.memo, text::Fit(memo, kMemoWidth)) << c.name;
  }
  // ﾃｽﾄ is C3 BD C4 in Shift-JIS: its first two bytes are valid UTF-8 (ý). A file is UTF-8
  // only when all of it is, however far in the first byte that is not stands.
  const std::string tesuto = Sj(u8"ﾃｽﾄ");
  ASSERT_EQ(tesuto, "\xC3\xBD\xC4");
  std::string far;
  std::string memo_of_tesu;
  for (int i = 0; i < 100; ++i) memo_of_tesu += Sj(u8"ﾃｽ");
  while (far.size() < 200000) far += Sj(u8"ﾃｽ,,,,,,,,,,,,,") + memo_of_tesu + "\r\n";
  const std::string shift_jis[] = {tesuto + Sj(u8",和食,,,,,,,,,,,,") + "\r\n", far + tesuto + ",,,,,,,,,,,,,\r\n"};
  for (const std::string& bytes : shift_jis) {
    EXPECT_FALSE(csv::DetectEncoding(bytes).utf8);
    ASSERT_TRUE(ImportCsv(*table_, bytes, 9999).status.ok());
    EXPECT_EQ(All().back().mizoran, text::Fit(tesuto, kNameWidth));
  }
  EXPECT_TRUE(csv::DetectEncoding("\xC3\xBD,\r\n").utf8);  // nothing but ý: UTF-8 after all

  // Without a character beyond ASCII the two encodings are the same bytes.
  ASSERT_TRUE(ImportCsv(*table_, "ascii,,,,,,,,,,,,,\r\n", 9999).status.ok());
  EXPECT_EQ(All().back().mizoran, text::Fit("ascii", kNameWidth));

  // A character Shift-JIS has no code for refuses the whole file, named by its code point.
  const int before = table_->Count();
  struct Refused {
    const char* name;
    std::string bytes;
    std::string message;
  };
  const Refused refused[] = {
      {"outside Shift-JIS, in an ingredient",
       "a,,,,,,,,,,,,,\r\n\r\nb,,,,,,,,,,,,,\r\n鯖,和食,,,,,,さば,𩸽,,,,,\r\n",
       "3件目(4行目)の材料2: Shift-JIS にない文字 U+29E3D. 何も入力しません."},
      {"after a byte-order mark, in the name", "\xEF\xBB\xBF🐟,,,,,,,,,,,,,\r\n",
       "1件目(1行目)の献立: Shift-JIS にない文字 U+1F41F. 何も入力しません."},
      {"no UTF-8 after a byte-order mark", "\xEF\xBB\xBF" "a,,,,,,,,,,,,,\r\nb,,,,,,,,,,,,,\xE3\r\n",
       "2件目(2行目)の備考: UTF-8 として読めないバイト 0xE3."},  // too long for the closing words
  };
  for (const Refused& c : refused) {
    const CsvImport got = ImportCsv(*table_, c.bytes, 9999);
    EXPECT_FALSE(got.status.ok()) << c.name;
    EXPECT_EQ(text::sjis::ToUtf8(got.status.message()), c.message) << c.name;
    EXPECT_EQ(got.dishes, 0) << c.name;
    EXPECT_EQ(table_->Count(), before) << c.name;
  }
}

// The demo's dishes: they read back byte for byte, and every genre, book and ingredient they
// use stands in the sample master lists, so the entry form offers nothing to register.
TEST_F(CsvTableTest, SampleDishesReadBackWholeAndUseOnlyTheirMasterLists) {
  const std::string samples = std::string(BANSAN_SOURCE_DIR) + "/samples/";
  std::string sample;
  ASSERT_TRUE(ReadFile(samples + "MIZORAN.CSV", sample).ok());
  const CsvImport imported = ImportCsv(*table_, sample, 9999);
  ASSERT_TRUE(imported.status.ok()) << text::sjis::ToUtf8(imported.status.message());
  EXPECT_GE(imported.dishes, 55);
  EXPECT_LE(imported.dishes, 65);

  const std::vector<Dish> all = All();
  std::vector<int> numbers;
  for (const Dish& d : all) numbers.push_back(d.number);
  const CsvExport exported = ExportCsv(*table_, numbers);
  EXPECT_EQ(exported.unfaithful, 0);
  EXPECT_EQ(exported.content, sample);

  auto master = [&](const char* name) {
    std::string bytes;
    EXPECT_TRUE(ReadFile(samples + name, bytes).ok()) << name;
    return SplitDosLines(bytes);
  };
  const std::vector<std::string> genres = master("MIZORAN.JAN"), books = master("MIZORAN.BOO"),
                                 foods = master("MIZORAN.ZAI");
  auto listed = [](const std::vector<std::string>& list, const std::string& field) {
    return std::find(list.begin(), list.end(), field) != list.end();
  };
  int memos_with_commas = 0;
  for (const Dish& d : all) {
    EXPECT_TRUE(listed(genres, d.janru)) << text::sjis::ToUtf8(d.janru);
    EXPECT_TRUE(listed(books, d.book)) << text::sjis::ToUtf8(d.book);
    for (int i = 1; i <= kIngredients; ++i) {
      if (d.Ingredient(i) != std::string(kIngredientWidth, ' ')) {
        EXPECT_TRUE(listed(foods, d.Ingredient(i))) << text::sjis::ToUtf8(d.Ingredient(i));
      }
    }
    memos_with_commas += d.memo.find(',') != std::string::npos;
  }
  EXPECT_GE(memos_with_commas, 2);
}

}  // namespace
}  // namespace store
