/*
 * Checks the readers that turn one spreadsheet item, held as Shift-JIS bytes, into a value for a
 * dish, and the code that recognises a header row. Most checks run from tables: a row gives UTF-8
 * text, converted with Sj before the call, beside the fault, value or pieces expected. Rows share
 * no state, so they can be added or reordered. A failed EXPECT prints the item back as UTF-8 and
 * the loop goes on. Whole headers are checked apart from single names, because what one name means
 * can depend on the others in its row.
 */
#include "store/csv_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/csv_columns.h"
#include "text/sjis.h"

namespace store::csv {
namespace {

using text::sjis::Sj;

// ParseAmount takes digits of either width and an optional unit, which must be one of the column's
// own and end the item. Words before the number or after the unit are refused, and so is a unit
// with no number.
TEST(CsvAmountTest, NumbersAsPeopleTypeThem) {
  struct Case {
    const char8_t* item;
    Unit unit;
    NumberFault fault;
    // Compared only in rows with kNone; the 0 beside a fault is filler and says nothing about what
    // ParseAmount leaves behind.
    int value;
  };
  // The largest value taken is 32767. Commas must part groups of three: 1,200 passes, while 1,2
  // and 1200,000 are kNotDecimal. A half rounds up, so 12,345.5 gives 12346. Hours become minutes
  // before the limit applies: 546 hours is 546 * 60 = 32760, which fits, and 8 minutes more makes
  // 32768, which is out of range. Minutes that follow hours need their own unit, and hours take no
  // fraction.
  const Case cases[] = {
      {u8"12", Unit::kPage, NumberFault::kNone, 12},
      {u8"２４", Unit::kPage, NumberFault::kNone, 24},
      {u8"-３", Unit::kPage, NumberFault::kNone, -3},
      {u8"1,200", Unit::kCal, NumberFault::kNone, 1200},
      {u8"１，２００", Unit::kCal, NumberFault::kNone, 1200},
      {u8"12,345.5", Unit::kCal, NumberFault::kNone, 12346},
      {u8"123,456", Unit::kCal, NumberFault::kOutOfRange, 0},
      {u8"32,767", Unit::kCal, NumberFault::kNone, 32767},
      {u8"32,768", Unit::kCal, NumberFault::kOutOfRange, 0},
      {u8"1,2", Unit::kCal, NumberFault::kNotDecimal, 0},
      {u8"1200,000", Unit::kCal, NumberFault::kNotDecimal, 0},
      {u8"1,,200", Unit::kCal, NumberFault::kNotDecimal, 0},
      {u8",200", Unit::kCal, NumberFault::kNotDecimal, 0},
      {u8"24頁", Unit::kPage, NumberFault::kNone, 24},
      {u8"24 ページ", Unit::kPage, NumberFault::kNone, 24},
      {u8"24ﾍﾟｰｼﾞ", Unit::kPage, NumberFault::kNone, 24},
      {u8"24p", Unit::kPage, NumberFault::kNone, 24},
      {u8"24P", Unit::kPage, NumberFault::kNone, 24},
      {u8"24分", Unit::kPage, NumberFault::kNotDecimal, 0},  // the unit of another column
      {u8"30分", Unit::kJikan, NumberFault::kNone, 30},
      {u8"３０ 分", Unit::kJikan, NumberFault::kNone, 30},
      {u8"1時間", Unit::kJikan, NumberFault::kNone, 60},
      {u8"1時間30分", Unit::kJikan, NumberFault::kNone, 90},
      {u8"２時間　５分", Unit::kJikan, NumberFault::kNone, 125},
      {u8"546時間", Unit::kJikan, NumberFault::kNone, 32760},
      {u8"546時間8分", Unit::kJikan, NumberFault::kOutOfRange, 0},
      {u8"1時間30", Unit::kJikan, NumberFault::kNotDecimal, 0},
      {u8"1.5時間", Unit::kJikan, NumberFault::kNotDecimal, 0},
      {u8"時間", Unit::kJikan, NumberFault::kNotDecimal, 0},
      {u8"30kcal", Unit::kJikan, NumberFault::kNotDecimal, 0},
      {u8"720kcal", Unit::kCal, NumberFault::kNone, 720},
      {u8"720 KCAL", Unit::kCal, NumberFault::kNone, 720},
      {u8"７２０ｋｃａｌ", Unit::kCal, NumberFault::kNone, 720},
      {u8"720キロカロリー", Unit::kCal, NumberFault::kNone, 720},
      {u8"約720kcal", Unit::kCal, NumberFault::kNotDecimal, 0},
      {u8"720kcalくらい", Unit::kCal, NumberFault::kNotDecimal, 0},
      {u8"kcal", Unit::kCal, NumberFault::kNotDecimal, 0},
      {u8"12a", Unit::kPage, NumberFault::kNotDecimal, 0},
  };
  for (const Case& c : cases) {
    const std::string item = Sj(c.item);
    // No kNone row expects -1, so a call that reports success without setting the value is caught.
    int value = -1;
    EXPECT_EQ(ParseAmount(item, c.unit, value), c.fault) << text::sjis::ToUtf8(item);
    if (c.fault == NumberFault::kNone) {
      EXPECT_EQ(value, c.value) << text::sjis::ToUtf8(item);
    }
  }
}

// ReadDate yields six bytes, either YYMMDD or the short text as typed, padded with blanks.
// Two-digit years stay unambiguous because only 1970 to 2069 are taken: 70 means 1970 and 69 means
// 2069.
TEST(CsvDateTest, DatesAsSpreadsheetsWriteThem) {
  struct Case {
    const char8_t* item;
    // Matters only for an item of exactly five digits: 46341 stays as typed, or becomes 261115 as
    // a day number, while 50101 as kYymmdd gets its zero back as 050101. Items of other lengths
    // read the same under kDayNumber.
    FiveDigits five;
    DateFault fault;
    // The six bytes expected, trailing blanks included; nullptr means the call must fail and leave
    // its output alone.
    const char* hizuke;
  };
  constexpr FiveDigits kTyped = FiveDigits::kAsTyped;
  // Length is counted in Shift-JIS bytes after digits are folded to half width: 9月5日 is 1+2+1+2 =
  // 6 and stands, 12月20日 is 8 and must parse as a date. A long date needs a four-digit year, the
  // same separator twice and, if a time follows, a blank before it and two-digit minutes. The
  // calendar is checked before the range, so 2100/2/29, not a leap day, is kUnreadable rather than
  // kAfter2069. Day numbers count from 25569 for 1970/1/1, which makes 25568 and 62094 the first
  // values outside on either side.
  const Case cases[] = {
      // What fits six bytes stands as typed, as the old system kept any six bytes; a
      // full-width digit takes one place.
      {u8"", kTyped, DateFault::kNone, "      "},
      {u8"261201", kTyped, DateFault::kNone, "261201"},
      {u8"512", kTyped, DateFault::kNone, "512   "},
      {u8"2026/1", kTyped, DateFault::kNone, "2026/1"},
      {u8"未定", kTyped, DateFault::kNone, "未定  "},
      {u8"9月5日", kTyped, DateFault::kNone, "9月5日"},
      {u8"２６１２０１", kTyped, DateFault::kNone, "261201"},
      {u8"２０２６年", kTyped, DateFault::kNone, "2026年"},
      {u8"46341", kTyped, DateFault::kNone, "46341 "},
      // Longer, it is no date form: refused rather than cut to six bytes without a word.
      {u8"12月20日", kTyped, DateFault::kUnreadable, nullptr},
      {u8"去年の夏頃", kTyped, DateFault::kUnreadable, nullptr},
      {u8"ﾅｲｼｮﾃﾞｽ", kTyped, DateFault::kUnreadable, nullptr},
      // Longer ones are dates, each form with or without its zeros and in either width.
      {u8"2026/12/01", kTyped, DateFault::kNone, "261201"},
      {u8"2026/2/3", kTyped, DateFault::kNone, "260203"},
      {u8"2026-12-1", kTyped, DateFault::kNone, "261201"},
      {u8"2026.12.01", kTyped, DateFault::kNone, "261201"},
      {u8"20261201", kTyped, DateFault::kNone, "261201"},
      {u8"2026年12月1日", kTyped, DateFault::kNone, "261201"},
      {u8"２０２６年１２月１日", kTyped, DateFault::kNone, "261201"},
      {u8"２０２６／１２／０１", kTyped, DateFault::kNone, "261201"},
      {u8"2026/12/01 0:00:00", kTyped, DateFault::kNone, "261201"},
      {u8"2026/12/01 12:34", kTyped, DateFault::kNone, "261201"},
      {u8"2026/12/01  00:00:00.000", kTyped, DateFault::kNone, "261201"},
      {u8" 1970/1/1 ", kTyped, DateFault::kNone, "700101"},
      {u8"2069/12/31", kTyped, DateFault::kNone, "691231"},
      {u8"2024/2/29", kTyped, DateFault::kNone, "240229"},
      {u8"2026/13/45", kTyped, DateFault::kUnreadable, nullptr},
      {u8"2026/2/29", kTyped, DateFault::kUnreadable, nullptr},
      {u8"2100/2/29", kTyped, DateFault::kUnreadable, nullptr},
      {u8"2026/12-01", kTyped, DateFault::kUnreadable, nullptr},
      {u8"2026年12月1", kTyped, DateFault::kUnreadable, nullptr},
      {u8"2026/12/001", kTyped, DateFault::kUnreadable, nullptr},
      {u8"26/12/01", kTyped, DateFault::kUnreadable, nullptr},
      {u8"12/01/2026", kTyped, DateFault::kUnreadable, nullptr},
      {u8"2026/12/01 朝", kTyped, DateFault::kUnreadable, nullptr},
      {u8"2026/12/01 0", kTyped, DateFault::kUnreadable, nullptr},
      {u8"2026/12/01 0:0", kTyped, DateFault::kUnreadable, nullptr},
      {u8"2026/12/010:00", kTyped, DateFault::kUnreadable, nullptr},
      {u8"去年の夏の終わり", kTyped, DateFault::kUnreadable, nullptr},
      {u8"1969/12/31", kTyped, DateFault::kBefore1970, nullptr},
      {u8"1965年1月1日", kTyped, DateFault::kBefore1970, nullptr},
      {u8"2070/01/01", kTyped, DateFault::kAfter2069, nullptr},
      // Five digits in a file with a header: a day number, or a YYMMDD without its zero.
      {u8"46341", FiveDigits::kDayNumber, DateFault::kNone, "261115"},
      {u8"４６３４１", FiveDigits::kDayNumber, DateFault::kNone, "261115"},
      {u8"25569", FiveDigits::kDayNumber, DateFault::kNone, "700101"},
      {u8"62093", FiveDigits::kDayNumber, DateFault::kNone, "691231"},
      {u8"45351", FiveDigits::kDayNumber, DateFault::kNone, "240229"},
      {u8"25568", FiveDigits::kDayNumber, DateFault::kBefore1970, nullptr},
      {u8"62094", FiveDigits::kDayNumber, DateFault::kAfter2069, nullptr},
      {u8"50101", FiveDigits::kYymmdd, DateFault::kNone, "050101"},
      {u8"261201", FiveDigits::kDayNumber, DateFault::kNone, "261201"},
      {u8"2026/12/01", FiveDigits::kDayNumber, DateFault::kNone, "261201"},
  };
  for (const Case& c : cases) {
    const std::string item = Sj(c.item);
    // A marker no row expects as a date; finding it again after a fault proves that ReadDate did
    // not touch its output.
    std::string hizuke = "before";
    EXPECT_EQ(ReadDate(item, c.five, hizuke), c.fault) << text::sjis::ToUtf8(item);
    EXPECT_EQ(hizuke, c.hizuke != nullptr ? Sj(std::string_view(c.hizuke)) : "before")
        << text::sjis::ToUtf8(item);
  }
}

// Runs of separators and separators at the ends make no empty pieces, and half-width blanks around
// a piece are trimmed although they do not split it.
TEST(CsvIngredientsTest, OneItemSplitIntoSix) {
  struct Case {
    const char8_t* item;
    std::vector<const char8_t*> pieces;
    // How many pieces the item holds, not how many were stored: a to h counts 8 while only the
    // first six are kept, so a caller can tell that some were left over.
    size_t count;
  };
  const Case cases[] = {
      {u8"", {}, 0},
      {u8"じゃがいも", {u8"じゃがいも"}, 1},
      {u8"じゃがいも、牛肉、玉ねぎ", {u8"じゃがいも", u8"牛肉", u8"玉ねぎ"}, 3},
      {u8"豚肉, 味噌 ,ねぎ", {u8"豚肉", u8"味噌", u8"ねぎ"}, 3},
      {u8"卵・砂糖・牛乳", {u8"卵", u8"砂糖", u8"牛乳"}, 3},
      {u8"卵/砂糖／牛乳", {u8"卵", u8"砂糖", u8"牛乳"}, 3},
      {u8"卵　砂糖　　牛乳", {u8"卵", u8"砂糖", u8"牛乳"}, 3},
      {u8"ﾀﾏｺﾞ･ｻﾄｳ､ﾐﾙｸ", {u8"ﾀﾏｺﾞ", u8"ｻﾄｳ", u8"ﾐﾙｸ"}, 3},
      {u8"、、卵、、", {u8"卵"}, 1},
      {u8"塩 こしょう", {u8"塩 こしょう"}, 1},  // a half-width blank is part of a name
      {u8"表、ソ", {u8"表", u8"ソ"}, 2},        // trail bytes 5C are no separators
      {u8"a,b,c,d,e,f", {u8"a", u8"b", u8"c", u8"d", u8"e", u8"f"}, 6},
      {u8"a,b,c,d,e,f,g,h", {u8"a", u8"b", u8"c", u8"d", u8"e", u8"f"}, 8},
  };
  for (const Case& c : cases) {
    const std::string item = Sj(c.item);
    // The views own no bytes, so item has to outlive them; a temporary passed to the call would
    // leave them dangling in the comparisons below.
    std::array<std::string_view, kIngredients> out;
    const size_t n = SplitIngredients(item, out);
    EXPECT_EQ(n, c.count) << text::sjis::ToUtf8(item);
    // Both bounds are needed. The count may exceed the stored pieces, as with 8 against 6, and
    // after a wrong, smaller count the entries past n were never filled.
    for (size_t i = 0; i < c.pieces.size() && i < n; ++i) EXPECT_EQ(out[i], Sj(c.pieces[i])) << text::sjis::ToUtf8(item);
  }
}

// A name matches only as a whole, after blanks around it are dropped and width, letter case and
// the two kana are folded: 献立名 is known, 献立名前 is not.
TEST(CsvColumnsTest, HeaderNamesFoldedAsTheFindFoldsThem) {
  struct Case {
    const char8_t* name;
    Column column;
  };
  // The numbered ingredient columns must stay consecutive in the enum, since number k is reached
  // as kZairyou1 + (k - 1); 材料６ is therefore kZairyou1 + 5, and 材料7 names no column.
  const Case cases[] = {
      {u8"献立名", Column::kName},     {u8" メニュー ", Column::kName}, {u8"ﾒﾆｭｰ", Column::kName},
      {u8"めにゅー", Column::kName},   {u8"カテゴリー", Column::kJanru}, {u8"出典", Column::kBook},
      {u8"頁", Column::kPage},         {u8"ﾍﾟｰｼﾞ", Column::kPage},     {u8"所要時間", Column::kJikan},
      {u8"KCAL", Column::kCal},        {u8"ｋｃａｌ", Column::kCal},    {u8"作った日", Column::kHizuke},
      {u8"材料", Column::kZairyouList}, {u8"材料1", Column::kZairyou1},
      {u8"材料６", static_cast<Column>(static_cast<int>(Column::kZairyou1) + 5)},
      {u8"材料7", Column::kNone},      {u8"コメント", Column::kMemo},   {u8"　メモ　", Column::kMemo},
      {u8"評価", Column::kNone},       {u8"献立名前", Column::kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(ColumnNamed(Sj(c.name)), c.column) << text::sjis::ToUtf8(Sj(c.name));

  auto header = [](std::vector<const char8_t*> names) {
    HeaderColumns h;
    // The converted names are temporaries that die with this statement, so the names read later
    // through unused() must be copies that h keeps.
    for (const char8_t* n : names) h.Add(Sj(n), Sj(n));
    return h;
  };
  // One known name is not a header: a dish may well be called 料理.
  EXPECT_FALSE(header({u8"料理", u8"和食", u8"評価"}).is_header());
  // 材料 stands before 材料2 and 材料1 here, so whether it counts cannot be settled when it is added,
  // only once the whole row is known.
  HeaderColumns h = header({u8"評価", u8"料理名", u8"", u8"材料", u8"料理", u8"材料2", u8"URL", u8"材料1"});
  // ASSERT ends the test here, because the column list below means nothing if the row was not
  // taken as a header.
  ASSERT_TRUE(h.is_header());
  // One entry per name, in file order. The empty name gives kUnnamed, distinct from the kNone of a
  // name that is unknown or passed over; 料理名 takes kName first, so 料理 gets kNone.
  EXPECT_EQ(h.Columns(), (std::vector<Column>{Column::kNone, Column::kName, Column::kUnnamed, Column::kNone,
                                              Column::kNone, static_cast<Column>(static_cast<int>(Column::kZairyou1) + 1),
                                              Column::kNone, Column::kZairyou1}));
  std::vector<std::string> unused;
  // The empty third name is kUnnamed and does not appear among the unused ones, which come in file
  // order.
  for (const auto& [index, name] : h.unused()) unused.push_back(text::sjis::ToUtf8(name));
  // The second name of a column, and the one 材料 beside numbered ones, are left out too.
  EXPECT_EQ(unused, (std::vector<std::string>{"評価", "材料", "料理", "URL"}));

  // The index counts from 0, and the letters have no zero digit: 26 single letters cover 0 to 25,
  // then 26 * 26 = 676 pairs cover 26 to 701, so 702 is the first with three. The checks sit on
  // both sides of each step.
  EXPECT_EQ(ColumnLetters(0), "A");
  EXPECT_EQ(ColumnLetters(25), "Z");
  EXPECT_EQ(ColumnLetters(26), "AA");
  EXPECT_EQ(ColumnLetters(701), "ZZ");
  EXPECT_EQ(ColumnLetters(702), "AAA");
}

}  // namespace
}  // namespace store::csv
