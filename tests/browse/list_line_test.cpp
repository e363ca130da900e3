#include "browse/list_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace browse {
namespace {

// Normalize runs last because it has to see the fields as the test set them, overlong texts
// included. Ingredients and memo keep their defaults; a test that needs ingredients sets them
// afterwards.
store::Dish MakeDish(int number, std::string name, std::string janru, std::string book, int page,
                     int jikan, int cal, std::string hizuke) {
  store::Dish d;
  d.number = number;
  d.mizoran = std::move(name);
  d.janru = std::move(janru);
  d.book = std::move(book);
  d.page = page;
  d.jikan = jikan;
  d.cal = cal;
  d.hizuke = std::move(hizuke);
  d.Normalize();
  return d;
}

// The pieces of a list line, joined; written out piece by piece so a shifted column shows.
std::string Line(const std::vector<std::string>& pieces) {
  std::string s;
  for (const std::string& p : pieces) s += p;
  return s;
}

// The fields take 4 + 20 + 12 + 16 + 4 + 3 + 4 + 6 = 69 bytes and the separators 11, which makes
// the 80 columns of a screen row. Numbers are cut from the left without any mark: 32767 shows as
// 2767, and -1234 as 1234, its sign lost, while -123 just fits. In the last case the book column
// has room for one whole double-byte character after 14 letters, so 96 A1 stays and 87 BA is
// dropped.
TEST(FormatListLine, ExactColumns) {
  struct Case {
    store::Dish d;
    std::string line;
  } const cases[] = {
      {MakeDish(12, "Curry Rice", "Japanese", "Book A", 34, 30, 650, "260115"),
       Line({" ", "  12", ". ", "Curry Rice          ", " ", "Japanese    ", " ", "Book A          ",
             " ", "  34", " ", " 30", " ", " 650", " ", "260115", "  "})},
      // Numbers keep their rightmost digits; the minus sign counts as one.
      {MakeDish(-5, "x", "", "", 12345, -7, 0, ""),
       Line({" ", "  -5", ". ", "x                   ", " ", "            ", " ",
             "                ", " ", "2345", " ", " -7", " ", "   0", " ", "      ", "  "})},
      {MakeDish(32767, "y", "", "", -123, 1000, -1234, "991231"),
       Line({" ", "2767", ". ", "y                   ", " ", "            ", " ",
             "                ", " ", "-123", " ", "000", " ", "1234", " ", "991231", "  "})},
      // Each text keeps only its first bytes.
      {MakeDish(1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", "abcdefghijklmnopqrst",
                "0123456789abcdefghijklmnopqrst", 1, 2, 3, "010203"),
       Line({" ", "   1", ". ", "ABCDEFGHIJKLMNOPQRST", " ", "abcdefghijkl", " ", "0123456789abcdef",
             " ", "   1", " ", "  2", " ", "   3", " ", "010203", "  "})},
      // Cut by bytes, a character cut by the column's end becomes a blank: 漢 (8A BF), 表
      // (95 5C), 麺 (87 BA would show a block), 味 (96 A1 would show a bar).
      {MakeDish(2, std::string(19, 'a') + "\x8A\xBF" + "b", std::string(11, 'g') + "\x95\x5C",
                std::string(15, 'k') + "\x8A\xBF", 0, 0, 0, ""),
       Line({" ", "   2", ". ", std::string(19, 'a') + " ", " ", std::string(11, 'g') + " ",
             " ", std::string(15, 'k') + " ", " ", "   0", " ", "  0", " ", "   0", " ", "      ",
             "  "})},
      {MakeDish(3, std::string(19, 'a') + "\x96\xA1", std::string(11, 'g') + "\x87\xBA",
                std::string(14, 'k') + "\x96\xA1\x87\xBA", 0, 0, 0, ""),
       Line({" ", "   3", ". ", std::string(19, 'a') + " ", " ", std::string(11, 'g') + " ",
             " ", std::string(14, 'k') + "\x96\xA1", " ", "   0", " ", "  0", " ", "   0", " ", "      ",
             "  "})},
  };
  for (const Case& c : cases) {
    // Tests the expected text itself first, so a piece miscounted in the table shows up as a wrong
    // length and is not blamed on FormatListLine.
    EXPECT_EQ(c.line.size(), 80u);
    EXPECT_EQ(FormatListLine(c.d), c.line) << c.d.number;
  }
}

// From 50 hundredths up the time moves on by one second, and the carry must run through minutes,
// hours, day, month and year: 23:59:59 and 50 hundredths on 31 December becomes 00:00:00 on 1
// January. The 2024 case carries into 29 February, so the day step has to know leap years.
TEST(FormatClock, RoundsTheSecondsFromTheHundredths) {
  struct Case {
    tui::DateTime t;
    std::string date, time;
  } const cases[] = {
      {{2026, 3, 4, 5, 6, 7, 0}, "2026-03-04", "05:06:07"},
      {{2026, 3, 4, 5, 6, 7, 49}, "2026-03-04", "05:06:07"},
      {{2026, 3, 4, 5, 6, 7, 50}, "2026-03-04", "05:06:08"},
      {{2026, 3, 4, 5, 59, 59, 99}, "2026-03-04", "06:00:00"},
      {{2026, 12, 31, 23, 59, 59, 49}, "2026-12-31", "23:59:59"},
      {{2026, 12, 31, 23, 59, 59, 50}, "2027-01-01", "00:00:00"},
      {{2024, 2, 28, 23, 59, 59, 75}, "2024-02-29", "00:00:00"},
  };
  for (const Case& c : cases) {
    const auto [date, time] = FormatClock(c.t);
    EXPECT_EQ(date, c.date) << c.date << ' ' << c.time;
    EXPECT_EQ(time, c.time) << c.date << ' ' << c.time;
  }
}

// The widths come from the argument, not from the record's columns.
// Counts of more than four digits (a ledger another program filled) are shown whole; the file
// name gives up places for them, never the clock or a count.
TEST(StatusLine, CountsAreShownWholeAndTheNameMakesRoom) {
  const std::pair<std::string, std::string> clock = {"2026-12-20", "10:00:00"};
  const std::string name30(30, 'N');
  struct Case {
    int listed, records;
    std::string file, counts;
    size_t name_kept;
  } const cases[] = {
      {0, 0, name30, "[   0/   0]", 30},
      {9999, 9999, name30, "[9999/9999]", 30},
      {9999, 10000, name30, "[9999/10000]", 29},
      {9999, 32767, name30, "[9999/32767]", 29},
      {10000, 32767, name30, "[10000/32767]", 28},
      {12, 345, "MIZORAN.MIZ", "[  12/ 345]", 11},
      // A cut through a double-byte character leaves the character out.
      {9999, 10000, std::string(28, 'N') + "\x96\xA1", "[9999/10000]", 28},
  };
  for (const Case& c : cases) {
    const std::string line = StatusLine(clock, c.file, c.listed, c.records);
    EXPECT_LE(line.size(), 80u) << c.counts;
    EXPECT_EQ(line, "[Date:2026-12-20 10:00:00]  DataFile:" + c.file.substr(0, c.name_kept) + " " + c.counts + " ")
        << c.counts;
  }
}

TEST(DetailOf, NoDishGivesBlankFieldsOfTheWidthsAsked) {
  session::FieldWidths w;
  w.name = 5, w.janru = 6, w.hizuke = 7, w.book = 8, w.page = 2, w.jikan = 1, w.cal = 3, w.zairyou = 9,
  w.memo = 11;
  const session::DetailFields c = DetailOf(nullptr, w);
  const std::vector<std::pair<std::string, int>> fields = {
      {c.name, 5}, {c.janru, 6}, {c.hizuke, 7}, {c.book, 8}, {c.page, 2}, {c.jikan, 1},
      {c.cal, 3},  {c.zairyou[0], 9}, {c.zairyou[5], 9}, {c.memo, 11}};
  for (size_t i = 0; i < fields.size(); ++i)
    EXPECT_EQ(fields[i].first, std::string(static_cast<size_t>(fields[i].second), ' ')) << "field " << i;
}

TEST(DetailOf, NumbersRightAlignedInTheirWidths) {
  store::Dish d = MakeDish(3, "n", "j", "b", -5, 12345, 0, "260101");
  d.SetIngredient(2, "egg");
  d.SetIngredient(6, "salt");
  const session::DetailFields c = DetailOf(&d);
  EXPECT_EQ(c.page, "  -5");
  EXPECT_EQ(c.jikan, "345");
  EXPECT_EQ(c.cal, "   0");
  EXPECT_EQ(c.name, d.mizoran);
  EXPECT_EQ(c.hizuke, "260101");
  EXPECT_EQ(c.zairyou[0], std::string(20, ' '));
  EXPECT_EQ(c.zairyou[1], "egg" + std::string(17, ' '));
  EXPECT_EQ(c.zairyou[5], "salt" + std::string(16, ' '));
}

}  // namespace
}  // namespace browse
