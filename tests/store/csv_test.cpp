#include "store/csv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "store/csv_table.h"
#include "store/dish_table.h"
#include "support/dish_fixture.h"
#include "support/temp_dir.h"
#include "tui/sjis.h"

namespace store {
namespace {

using testing_support::RawDish;
using testing_support::TempDir;
using tui::sjis::Sj;
using Items = std::vector<std::string>;
using Views = std::vector<std::string_view>;

// 表 and ソ end in the byte 5C; a comma or quote beside them must still count.
const std::string kHyou = "\x95\x5C", kSo = "\x83\x5C";

TEST(CsvSplitItemsTest, ReadsItemsAsCommaSeparatedInput) {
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
      {"a lone comma is two empty items", ",", {"", ""}},
      {"blank line gives none", "   ", {}},
      {"empty line gives none", "", {}},
      {"quoted item holds commas", "\"a,b\",c", {"a,b", "c"}},
      {"blanks before a quoted item", "x,  \"a,b\"", {"x", "a,b"}},
      {"text after the closing quote is dropped", "\"ab\"cd,e", {"ab", "e"}},
      {"dropped text may hold quotes", "\"ab\"c\"d,e", {"ab", "e"}},
      {"unclosed quote runs to the line end", "\"ab,cd", {"ab,cd"}},
      {"quote inside an unquoted item is text", "a\"b,c", {"a\"b", "c"}},
      {"empty quoted item", "\"\",x", {"", "x"}},
      {"trail byte 5C before a comma", kHyou + "," + kSo, {kHyou, kSo}},
      {"trail byte 5C inside quotes", "\"" + kSo + "\"," + kHyou + "\"", {kSo, kHyou + "\""}},
      {"lone lead byte before a comma", "\x81,b", {"\x81", "b"}},
      {"lone lead byte before a closing quote", "\"\x81\",b", {"\x81", "b"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string_view> got = {"before"};
    csv::SplitItems(c.line, got);
    const Items got_items(got.begin(), got.end());
    Items want = {"before"};
    want.insert(want.end(), c.items.begin(), c.items.end());
    EXPECT_EQ(got_items, want) << c.name;
  }
}

TEST(CsvParseNumberTest, DecimalValueRoundedHalfToEven) {
  using csv::NumberFault;
  struct Case {
    const char* item;
    NumberFault fault;
    int value;
  };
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
    int value = -1;
    EXPECT_EQ(csv::ParseNumber(c.item, value), c.fault) << '"' << c.item << '"';
    if (c.fault == NumberFault::kNone) {
      EXPECT_EQ(value, c.value) << '"' << c.item << '"';
    }
  }
}

TEST(CsvFillDishTest, CutsTextsToTheirWidthsAndTakesMissingItemsAsEmpty) {
  const std::string long_name(40, 'n'), long_memo(75, 'm');
  const Views items = {long_name, "genre", "book", "12", "30", "0", "512", "i1", "i2", "", "", "", "",
                       long_memo};
  Dish d;
  d.number = 9;
  d.check = 3;
  EXPECT_EQ(csv::FillDish(items, d).item, 0);
  EXPECT_EQ(d.mizoran, std::string(30, 'n'));
  EXPECT_EQ(d.janru, "genre" + std::string(15, ' '));
  EXPECT_EQ(d.page, 12);
  EXPECT_EQ(d.jikan, 30);
  EXPECT_EQ(d.hizuke, "512   ");
  EXPECT_EQ(d.Ingredient(2), "i2" + std::string(18, ' '));
  EXPECT_EQ(d.memo, std::string(70, 'm'));
  EXPECT_EQ(d.number, 9);
  EXPECT_EQ(d.check, 3);

  // Only three items: the rest is empty, the numbers 0.
  Dish short_dish;
  short_dish.page = 5;
  EXPECT_EQ(csv::FillDish(Views{"a", "b", "c"}, short_dish).item, 0);
  EXPECT_EQ(short_dish, RawDish(0, "a", "b", "c"));

  // A cut through a double-byte character leaves no lone lead byte.
  Dish cut;
  const std::string cut_name = std::string(29, 'x') + kHyou;
  const std::string cut_ingredient = cut_name.substr(10);  // 21 bytes
  csv::FillDish(Views{cut_name, "", "", "", "", "", "", cut_ingredient, cut_ingredient}, cut);
  EXPECT_EQ(cut.mizoran, std::string(29, 'x') + " ");
  EXPECT_EQ(cut.zairyou, std::string(19, 'x') + " " + std::string(19, 'x') + std::string(81, ' '));

  Dish bad;
  const csv::ItemFault fault = csv::FillDish(Views{"a", "", "", "1", "x"}, bad);
  EXPECT_EQ(fault.item, csv::kJikanItem);
  EXPECT_EQ(fault.fault, csv::NumberFault::kNotDecimal);
}

TEST(CsvDishLineTest, WritesTrimmedFieldsAndQuotesWhatWouldSplit) {
  Dish d = RawDish(1, "  " + Sj(u8"肉じゃが") + " ", Sj(u8"和食"), Sj(u8"家庭料理の基本"), 12);
  d.jikan = 30;
  d.cal = 0;
  d.SetIngredient(1, Sj(u8"じゃがいも"));
  d.SetIngredient(2, Sj(u8"牛肉"));
  std::string out;
  EXPECT_TRUE(csv::AppendDishLine(d, out));
  EXPECT_EQ(out, Sj(u8"肉じゃが,和食,家庭料理の基本,12,30,0,,じゃがいも,牛肉,,,,,") + "\r\n");

  struct Case {
    const char* name;
    std::string memo;
    std::string field;
    bool faithful;
  };
  const Case cases[] = {
      {"plain", "ab", "ab", true},
      {"comma: quoted", "a,b", "\"a,b\"", true},
      {"comma beside trail byte 5C", kSo + "," + kHyou, "\"" + kSo + "," + kHyou + "\"", true},
      {"quote inside, no comma: as is", "a\"b", "a\"b", true},
      {"leading quote: quoted, reads back short", "\"ab", "\"\"ab\"", false},
      {"comma and quote: as is", "a,\"b", "a,\"b", false},
      {"line feed", "a\nb", "a\nb", false},
      {"carriage return, which ends a line too", "a\rb", "a\rb", false},
      {"negative page", "", "", true},
  };
  for (const Case& c : cases) {
    Dish m = RawDish(1, "x", "", "", -3, c.memo);
    std::string line;
    EXPECT_EQ(csv::AppendDishLine(m, line), c.faithful) << c.name;
    EXPECT_EQ(line, "x,,,-3,0,0,,,,,,,," + c.field + "\r\n") << c.name;
  }
}

class CsvTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DishTable::Create(dir_.File("t.miz"));
    table_ = std::make_unique<DishTable>(dir_.File("t.miz"));
  }
  void Insert(const std::vector<Dish>& dishes) {
    for (const Dish& d : dishes) table_->Insert(d);
  }
  std::vector<Dish> All() {
    std::vector<Dish> out;
    table_->SetIndex("Normal");
    for (table_->MoveFirst(); !table_->AtEnd(); table_->MoveNext()) out.push_back(table_->Read());
    return out;
  }
  // The lines of a CSV file holding these bytes, as the import command splits them.
  std::vector<std::string> Lines(const std::string& bytes) { return SplitDosLines(bytes); }

  TempDir dir_;
  std::unique_ptr<DishTable> table_;
};

TEST_F(CsvTableTest, ImportNumbersAfterTheHighestAndKeepsItsCheck) {
  Dish high = RawDish(57, "high");
  high.check = 4;
  Insert({RawDish(3, "low"), high});
  const CsvImport got = ImportCsv(*table_, {"a,,,1,2,3,,,,,,,,m", "b,,,,,,,,,,,,,"}, 9999);
  ASSERT_TRUE(got.status.ok()) << tui::sjis::ToUtf8(got.status.message());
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

TEST_F(CsvTableTest, ImportTakesFourteenItemsWhateverTheLines) {
  const std::vector<std::string> lines = {
      "",                            // blank lines are ignored, also between dishes
      "a,g,b,1,2,3,d,i1,i2,i3",     // a dish over two lines
      "i4,i5,i6,memo,next",         // and the next dish starts on the same line
      "   ",
      ",,,,,,,,,,,,m2",
      "x,y",                        // the file ends inside a dish
      "\x1A",                       // the end-of-file byte of the old system
  };
  const CsvImport got = ImportCsv(*table_, lines, 9999);
  ASSERT_TRUE(got.status.ok()) << tui::sjis::ToUtf8(got.status.message());
  const std::vector<Dish> all = All();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].number, 1);
  EXPECT_EQ(all[0].Ingredient(6), "i6" + std::string(18, ' '));
  EXPECT_EQ(all[0].memo, "memo" + std::string(66, ' '));
  EXPECT_EQ(all[1].mizoran, "next" + std::string(26, ' '));
  EXPECT_EQ(all[1].memo, "m2" + std::string(68, ' '));
  EXPECT_EQ(all[2], RawDish(3, "x", "y"));

  // A final 1A right after the last item, and an empty file.
  ASSERT_TRUE(ImportCsv(*table_, {"z,,,,,,,,,,,,,last\x1A"}, 9999).status.ok());
  EXPECT_EQ(All().back().memo, "last" + std::string(66, ' '));
  EXPECT_EQ(ImportCsv(*table_, {}, 9999).dishes, 0);
  EXPECT_EQ(All().size(), 4u);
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
      {"out of range, on the second line of its dish", {good, "c,,,1,2", "40000,,,,,,,,"}, 9999,
       "2件目(3行目)のｶﾛﾘｰが -32768～32767 の外です. 何も入力しません."},
      {"past the dish limit", {good, good, good}, 3,
       "3件目(3行目)で献立が 3 件を超えます. 何も入力しません."},
  };
  for (const Case& c : cases) {
    const CsvImport got = ImportCsv(*table_, c.lines, c.limit);
    EXPECT_FALSE(got.status.ok()) << c.name;
    EXPECT_EQ(tui::sjis::ToUtf8(got.status.message()), c.message)
        << c.name;
    EXPECT_EQ(got.dishes, 0) << c.name;
    EXPECT_EQ(table_->Count(), 1) << c.name;
  }

  table_->SetIndex("Normal");
  table_->MoveFirst();
  table_->Update(RawDish(32766, "old"));
  const CsvImport numbers = ImportCsv(*table_, {good, good}, 9999);
  EXPECT_EQ(tui::sjis::ToUtf8(numbers.status.message()),
            "2件目(2行目)で献立の番号が 32767 を超えます. 何も入力しません.");
  EXPECT_EQ(table_->Count(), 1);
}

TEST_F(CsvTableTest, ExportWritesTheListedDishesInListOrder) {
  Insert({RawDish(1, "one"), RawDish(2, "two,2"), RawDish(3, "\"three"), RawDish(4, "a,\"b")});
  const CsvExport got = ExportCsv(*table_, {3, 1, 99, 2, 4});
  EXPECT_EQ(got.content,
            "\"\"three\",,,0,0,0,,,,,,,,\r\n"
            "one,,,0,0,0,,,,,,,,\r\n"
            "\"two,2\",,,0,0,0,,,,,,,,\r\n"
            "a,\"b,,,0,0,0,,,,,,,,\r\n");
  EXPECT_EQ(got.dishes, 4);
  EXPECT_EQ(got.unfaithful, 2);
}

// A rising list is exported by one walk through the table, any other by a find per number;
// both must write what a find by number gives, also for numbers that two records share.
TEST_F(CsvTableTest, ExportWritesWhatFindByNumberGives) {
  Insert({RawDish(5, "five"), RawDish(2, "two-a"), RawDish(1, "one"), RawDish(2, "two-b"),
          RawDish(7, "seven")});
  const std::vector<std::vector<int>> lists = {
      // rising and long enough to be walked, also over numbers no record has
      {1, 2, 5, 7}, {1, 2, 3, 7}, {-4, 1, 2, 5, 40000},
      // found one by one
      {2, 7}, {1, 2, 2, 5}, {7, 5, 2}, {}};
  for (const std::vector<int>& list : lists) {
    std::string want;
    for (const int n : list) {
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

  const CsvImport imported = ImportCsv(*table_, Lines(exported.content), 9999);
  ASSERT_TRUE(imported.status.ok()) << tui::sjis::ToUtf8(imported.status.message());
  const std::vector<Dish> all = All();
  ASSERT_EQ(all.size(), 120u);
  for (size_t i = 0; i < 60; ++i) {
    Dish want = dishes[i];
    want.number = static_cast<int>(61 + i);
    if (want.hizuke == "   512") want.hizuke = "512   ";  // trimmed on export
    EXPECT_EQ(all[60 + i], want) << i;
  }
}

// The demo's dishes: they read back byte for byte, and every genre, book and ingredient they
// use stands in the sample master lists, so the entry form offers nothing to register.
TEST_F(CsvTableTest, SampleDishesReadBackWholeAndUseOnlyTheirMasterLists) {
  const std::string samples = std::string(BANSAN_SOURCE_DIR) + "/samples/";
  const auto lines = ReadLines(samples + "MIZORAN.CSV");
  ASSERT_TRUE(lines.has_value());
  const CsvImport imported = ImportCsv(*table_, *lines, 9999);
  ASSERT_TRUE(imported.status.ok()) << tui::sjis::ToUtf8(imported.status.message());
  EXPECT_GE(imported.dishes, 55);
  EXPECT_LE(imported.dishes, 65);

  const std::vector<Dish> all = All();
  std::vector<int> numbers;
  for (const Dish& d : all) numbers.push_back(d.number);
  const CsvExport exported = ExportCsv(*table_, numbers);
  EXPECT_EQ(exported.unfaithful, 0);
  EXPECT_EQ(exported.content, JoinCrLf(*lines));

  auto master = [&](const char* name) {
    const auto entries = ReadLines(samples + name);
    EXPECT_TRUE(entries.has_value()) << name;
    return entries.value_or(std::vector<std::string>{});
  };
  const std::vector<std::string> genres = master("MIZORAN.JAN"), books = master("MIZORAN.BOO"),
                                 foods = master("MIZORAN.ZAI");
  auto listed = [](const std::vector<std::string>& list, const std::string& field) {
    return std::find(list.begin(), list.end(), field) != list.end();
  };
  int memos_with_commas = 0;
  for (const Dish& d : all) {
    EXPECT_TRUE(listed(genres, d.janru)) << tui::sjis::ToUtf8(d.janru);
    EXPECT_TRUE(listed(books, d.book)) << tui::sjis::ToUtf8(d.book);
    for (int i = 1; i <= kIngredients; ++i) {
      if (d.Ingredient(i) != std::string(kIngredientWidth, ' ')) {
        EXPECT_TRUE(listed(foods, d.Ingredient(i))) << tui::sjis::ToUtf8(d.Ingredient(i));
      }
    }
    memos_with_commas += d.memo.find(',') != std::string::npos;
  }
  EXPECT_GE(memos_with_commas, 2);
}

}  // namespace
}  // namespace store
