// A household's spreadsheet saved as CSV: a header row naming the columns in its own order,
// dates and numbers as spreadsheets write them, one item holding all the ingredients, and
// the files LibreOffice Calc wrote from the sheet in tests/fixtures/spreadsheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/cooking_log.h"
#include "store/csv_table.h"
#include "store/csv_table_test.h"
#include "support/dish_fixture.h"
#include "text/sjis.h"
#include "text/text.h"

namespace store {
namespace {

using testing_support::RawDish;
using text::sjis::Sj;

std::string U(const std::string& sjis) { return text::sjis::ToUtf8(sjis); }
std::string Trimmed(const std::string& field) { return U(text::Trim(field)); }
std::vector<std::string> Utf8(const std::vector<std::string>& sjis) {
  std::vector<std::string> out;
  for (const std::string& s : sjis) out.push_back(Trimmed(s));
  return out;
}

std::string Fixture(const std::string& name) {
  std::string bytes;
  EXPECT_TRUE(ReadFile(std::string(BANSAN_SOURCE_DIR) + "/tests/fixtures/spreadsheet/" + name, bytes).ok()) << name;
  return bytes;
}

using CsvSpreadsheetTest = CsvTableTest;

TEST_F(CsvSpreadsheetTest, AHeaderNamesTheColumnsInAnyOrder) {
  Insert({RawDish(7, "old")});
  const CsvImport got = ImportCsv(*table_,
                                  "\xEF\xBB\xBF" "メモ,カロリー,料理名,評価,作った日,材料,ページ,分類\r\n"
                                  "甘め,\"1,200\",肉じゃが,★★★,2026/12/01,じゃがいも、牛肉,２４,和食\r\n"
                                  "\r\n"
                                  ",,親子丼\n"
                                  ",,,★\r\n",  // only a column left out: no dish
                                  9999);
  ASSERT_TRUE(got.status.ok()) << U(got.status.message());
  EXPECT_EQ(got.dishes, 2);
  const std::vector<Dish> all = All();
  ASSERT_EQ(all.size(), 3u);
  Dish want = RawDish(8, Sj(u8"肉じゃが"), Sj(u8"和食"), "", 24, Sj(u8"甘め"));
  want.cal = 1200;
  want.hizuke = "261201";
  want.SetIngredient(1, Sj(u8"じゃがいも"));
  want.SetIngredient(2, Sj(u8"牛肉"));
  EXPECT_EQ(all[1], want);
  EXPECT_EQ(all[2], RawDish(9, Sj(u8"親子丼")));
  EXPECT_EQ(Utf8(got.unused_columns), std::vector<std::string>{"評価"});
  // The date went into the cooking history, as an imported date does.
  CookingLog log(*table_);
  EXPECT_EQ(log.Days(8), std::vector<std::string>{"2026-12-01"});

  // A line of more items than the header names columns is refused, naming the header.
  const CsvImport longer = ImportCsv(*table_, "献立,ジャンル,評価\r\na,b,c\r\nd,e,f,g\r\n", 9999);
  EXPECT_EQ(U(longer.status.message()), "2件目(3行目)の項目が 4 個あります(見出しは 3 列). 何も入力しません.");
  EXPECT_EQ(table_->Count(), 3);
}

TEST_F(CsvSpreadsheetTest, ColumnsLeftOutAreNamedOnceInTheirOrder) {
  const CsvImport got = ImportCsv(*table_,
                                  "URL,献立,,メモ,評価,備考,,\r\n"
                                  "http://a,a,,x,3,y,,\r\n"
                                  "http://b,b,,x,4,y,,held\r\n",
                                  9999);
  ASSERT_TRUE(got.status.ok()) << U(got.status.message());
  // A column without a name is named by its letters, only when it held something; the
  // second memo column is left out like an unknown one.
  EXPECT_EQ(Utf8(got.unused_columns), (std::vector<std::string>{"URL", "評価", "備考", "H"}));
  EXPECT_EQ(All().back().memo, text::Fit("x", kMemoWidth));
}

// Without two known names the first line is a dish, as in the old system's files.
TEST_F(CsvSpreadsheetTest, AFirstLineWithOneColumnNameIsADish) {
  const CsvImport got = ImportCsv(*table_, Sj(u8"料理,和食,家庭料理の基本,1,,,,,,,,,,\r\n"), 9999);
  ASSERT_TRUE(got.status.ok()) << U(got.status.message());
  ASSERT_EQ(got.dishes, 1);
  EXPECT_EQ(All().back(), RawDish(1, Sj(u8"料理"), Sj(u8"和食"), Sj(u8"家庭料理の基本"), 1));
  EXPECT_TRUE(got.unused_columns.empty());
}

TEST_F(CsvSpreadsheetTest, FiveDigitDatesAreDayNumbersUnlessTheFileHasSixDigitOnes) {
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::string> dates;
  };
  const Case cases[] = {
      {"day numbers", "献立,最終日\r\na,46341\r\nb,2026/12/01\r\nc,25569\r\n", {"261115", "261201", "700101"}},
      {"a six-digit date after them", "献立,最終日\r\na,50101\r\nb,40101\r\nc,261201\r\n",
       {"050101", "040101", "261201"}},
      {"a six-digit date before them", "献立,最終日\r\na,261201\r\nb,50101\r\n", {"261201", "050101"}},
      {"in full-width digits", "献立,最終日\r\na,４６３４１\r\nb,２６１２０１\r\n", {"046341", "261201"}},
      {"no header: as typed", "a,,,,,,46341\r\n", {"46341 "}},
  };
  for (const Case& c : cases) {
    const std::string path = dir_.File(std::string(c.name) + ".miz");
    DishTable::Create(path);
    DishTable table(path);
    const CsvImport got = ImportCsv(table, Sj(std::string_view(c.file)), 9999);
    ASSERT_TRUE(got.status.ok()) << c.name << ": " << U(got.status.message());
    std::vector<std::string> dates;
    table.SetIndex("Normal");
    for (table.MoveFirst(); !table.AtEnd(); table.MoveNext()) dates.push_back(table.Read().hizuke);
    EXPECT_EQ(dates, c.dates) << c.name;
  }
  const CsvImport early = ImportCsv(*table_, "献立,最終日\r\na,46341\r\nb,12345\r\n", 9999);
  EXPECT_EQ(U(early.status.message()), "2件目(3行目)の最終日が 1970 年より前です(12345). 何も入力しません.");
}

TEST_F(CsvSpreadsheetTest, TheListsOfTheNewDishesAndTheCutIngredients) {
  Insert({RawDish(1, "old", Sj(u8"古い"))});
  const CsvImport got = ImportCsv(*table_,
                                  Sj(u8"献立,ジャンル,本,材料\r\n"
                                     "a,和食,基本,卵、ねぎ、豆腐、味噌、だし、わかめ、油揚げ\r\n"
                                     "b,,基本,豆腐\r\n"
                                     "c,洋食,,卵、牛乳\r\n"
                                     "d,和食,,a、b、c、d、e、f、g、h\r\n"),
                                  9999);
  ASSERT_TRUE(got.status.ok()) << U(got.status.message());
  // As the dishes hold them, padded, each once in the order they first appear.
  EXPECT_EQ(got.janru, (std::vector<std::string>{text::Fit(Sj(u8"和食"), kJanruWidth),
                                                 text::Fit(Sj(u8"洋食"), kJanruWidth)}));
  EXPECT_EQ(Utf8(got.book), std::vector<std::string>{"基本"});
  EXPECT_EQ(Utf8(got.zairyou), (std::vector<std::string>{"卵", "ねぎ", "豆腐", "味噌", "だし", "わかめ", "牛乳", "a",
                                                          "b", "c", "d", "e", "f"}));
  EXPECT_EQ(got.cut_ingredients, 2);

  // A refused file brings nothing to any list.
  const CsvImport refused = ImportCsv(*table_, Sj(u8"献立,ジャンル\r\na,和食\r\nb,c,d\r\n"), 9999);
  EXPECT_FALSE(refused.status.ok());
  EXPECT_TRUE(refused.janru.empty());
}

// The same sheet saved by LibreOffice Calc in UTF-8 and in Shift-JIS (export.sh): text cells
// quoted, numbers not, LF line ends, no byte-order mark.
TEST_F(CsvSpreadsheetTest, TheSheetAsLibreOfficeSavesIt) {
  const std::string files[] = {Fixture("kondate-utf8.csv"), Fixture("kondate-sjis.csv")};
  for (const std::string& file : files) {
    const std::string path = dir_.File(std::to_string(&file - files) + ".miz");
    DishTable::Create(path);
    DishTable table(path);
    const CsvImport got = ImportCsv(table, file, 9999);
    ASSERT_TRUE(got.status.ok()) << U(got.status.message());
    EXPECT_EQ(got.dishes, 6);
    EXPECT_EQ(Utf8(got.unused_columns), std::vector<std::string>{"評価"});
    EXPECT_EQ(got.cut_ingredients, 1);
    std::vector<Dish> dishes;
    table.SetIndex("Normal");
    for (table.MoveFirst(); !table.AtEnd(); table.MoveNext()) dishes.push_back(table.Read());
    ASSERT_EQ(dishes.size(), 6u);
    const Dish& saba = dishes[1];
    EXPECT_EQ(Trimmed(saba.mizoran), "鯖の味噌煮");
    EXPECT_EQ(saba.jikan, 30);                    // "30分"
    EXPECT_EQ(saba.hizuke, "261115");             // a date cell as its day number, 46341
    EXPECT_EQ(Trimmed(saba.memo), "しょうがを多めに 翌日も美味しい");  // a line break inside quotes
    const Dish& curry = dishes[2];
    EXPECT_EQ(curry.jikan, 60);  // "1時間"
    EXPECT_EQ(curry.cal, 1200);  // "1,200"
    EXPECT_EQ(curry.hizuke, "261210");
    EXPECT_EQ(Trimmed(curry.Ingredient(6)), "りんご");
    EXPECT_EQ(Trimmed(curry.memo), "前日に作ると美味しい、\"辛口\"派");
    EXPECT_EQ(dishes[3].hizuke, "      ");
    EXPECT_EQ(dishes[4].page, 12);   // "12頁"
    EXPECT_EQ(dishes[4].cal, 180);   // "180kcal"
    EXPECT_EQ(Trimmed(dishes[4].memo), "トマト缶でも可, 翌日も");
    EXPECT_EQ(Trimmed(dishes[5].Ingredient(4)), "ソース");
    EXPECT_EQ(Trimmed(dishes[5].book), "表紙のレシピ");
    CookingLog log(table);
    EXPECT_EQ(log.Days(2), std::vector<std::string>{"2026-11-15"});
  }
}

// As other programs write CSV: every item quoted, with CR LF or LF.
TEST_F(CsvSpreadsheetTest, EveryItemQuotedWithEitherLineEnd) {
  for (const std::string end : {"\r\n", "\n"}) {
    const std::string file = "\"料理名\",\"作った日\",\"カロリー\",\"メモ\"" + end +
                             "\"鯖の味噌煮\",\"46341\",\"380\",\"しょうがを多めに" + end + "翌日も\"" + end +
                             "\"親子丼\",\"2026/12/01 0:00:00\",\"1,200\",\"\"" + end;
    const int before = table_->Count();
    const CsvImport got = ImportCsv(*table_, file, 9999);
    ASSERT_TRUE(got.status.ok()) << U(got.status.message());
    ASSERT_EQ(got.dishes, 2);
    const std::vector<Dish> all = All();
    const Dish& saba = all[static_cast<size_t>(before)];
    EXPECT_EQ(saba.hizuke, "261115");
    EXPECT_EQ(saba.cal, 380);
    EXPECT_EQ(Trimmed(saba.memo), "しょうがを多めに 翌日も");
    EXPECT_EQ(all.back().hizuke, "261201");
    EXPECT_EQ(all.back().cal, 1200);
  }
}

// The sample under samples/, as the README shows it: UTF-8 after a byte-order mark, a header
// in another order, dates like 2026/12/01, one 材料 column.
TEST_F(CsvSpreadsheetTest, TheSpreadsheetSampleReadsWhole) {
  std::string sample;
  ASSERT_TRUE(ReadFile(std::string(BANSAN_SOURCE_DIR) + "/samples/KONDATE.CSV", sample).ok());
  ASSERT_TRUE(sample.starts_with("\xEF\xBB\xBF"));
  const CsvImport got = ImportCsv(*table_, sample, 9999);
  ASSERT_TRUE(got.status.ok()) << U(got.status.message());
  EXPECT_GE(got.dishes, 20);
  EXPECT_TRUE(got.unused_columns.empty());
  EXPECT_EQ(got.cut_ingredients, 0);
  int dated = 0;
  for (const Dish& d : All()) dated += d.hizuke != "      ";
  EXPECT_EQ(dated, got.dishes);
}

// A file is read a piece at a time and never held whole: whatever the pieces, and wherever
// they cut a line end, a quoted item, a character of two or three bytes, a byte-order mark or
// an end-of-file byte, the import is the one of the whole file, refusals and messages alike.
TEST_F(CsvSpreadsheetTest, PiecesOfAnySizeImportAsTheWholeFile) {
  const std::string old_format = "\"a,1\",\"x\"\"y\",\"two\r\nlines\",1,2,3,261220,e,,,,,,m\r\n"
                                 "b,,,4,5,6,\r"
                                 "c,,,,,,,,,,,,,\n"
                                 "d,,,,,,,,,,,,,memo\r\n\x1A\r\nafter";
  const std::string files[] = {
      old_format,
      Fixture("kondate-utf8.csv"),
      Fixture("kondate-sjis.csv"),
      "\xEF\xBB\xBF" + std::string(reinterpret_cast<const char*>(u8"献立,最終日\r\n肉じゃが,2026/12/20\r\n")),
      // A five-digit date, then a six-digit one further on that decides how the first reads.
      "献立,最終日\r\na,61220\r\nb,\r\nc,261221\r\n",
      "a,,,1,2,3\r\nb,,,x\r\n",                       // refused at its third item
      "a,,,1,2,3\r\n\"b,,,4\r\n",                     // a quote never closed
      "a,,,1,2,3\x1A",                                 // the end mark and nothing after it
  };
  struct Outcome {
    std::string status;
    int dishes;
    bool unread;
    std::vector<std::string> unused;
    std::vector<Dish> rows;
    std::vector<std::string> cooked;
    bool operator==(const Outcome&) const = default;
  };
  int made = 0;
  auto import = [&](const std::string& file, size_t piece) {
    const std::string path = dir_.File("p" + std::to_string(++made) + ".miz");
    DishTable::Create(path);
    DishTable table(path);
    const CsvImport got = ImportCsv(table, file, 9999, piece);
    Outcome out{got.status.ok() ? "" : U(got.status.message()), got.dishes, got.unread_after_end, Utf8(got.unused_columns), {}, {}};
    table.SetIndex("Normal");
    for (table.MoveFirst(); !table.AtEnd(); table.MoveNext()) out.rows.push_back(table.Read());
    CookingLog log(table);
    for (const Dish& d : out.rows)
      for (const std::string& day : log.Days(d.number)) out.cooked.push_back(std::to_string(d.number) + " " + day);
    return out;
  };
  for (const std::string& file : files) {
    const Outcome whole = import(file, file.size() + 1);
    for (const size_t piece : {1, 2, 3, 5, 8, 13})
      EXPECT_TRUE(import(file, piece) == whole) << "piece " << piece << " of file " << (&file - files) << ": "
                                                << import(file, piece).status << " / " << whole.status;
  }
  EXPECT_TRUE(import(files[0], 4).unread);
  EXPECT_EQ(import(files[0], 4).dishes, 4);
}

}  // namespace
}  // namespace store
