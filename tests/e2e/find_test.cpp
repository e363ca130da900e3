// The find on /, n and N: which dish each folding reaches, round the list's end, the notice
// when nothing holds the text, ESC, and the page scrolled as the cursor keys scroll it.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/e2e.h"
#include "e2e/fake_remote.h"

namespace e2e {
namespace {

// Thirty dishes "料理1" to "料理30"; a few hold the texts found, typed in other ways.
std::vector<store::Dish> Dishes() {
  std::vector<store::Dish> d;
  for (int i = 1; i <= 30; ++i) d.push_back(MakeDish(i, "料理" + std::to_string(i), "和食"));
  d[4] = MakeDish(5, "ﾐﾈｽﾄﾛｰﾈ", "洋食");
  d[7] = MakeDish(8, "ガスパチョ", "洋食");
  d[10] = MakeDish(11, "おにぎり", "和食", "ＣＯＯＫ　ＢＯＯＫ");
  d[13] = MakeDish(14, "豆腐ハンバーグ", "和食");
  d[19] = MakeDish(20, "サラダ", "洋食", "", 0, 0, 0, {"レタス", "", "ＴＯＦＵ"});
  d[24] = MakeDish(25, "味噌汁", "和食", "", 0, 0, 0, {}, "", "だしを取ってから");
  d[26] = MakeDish(27, "麻婆豆腐", "中華");
  return d;
}

// The list row (3-15) drawn as the cursor bar, and the number of the dish on it.
int BarRow(const Snapshot& s) {
  for (int r = 3; r <= 15; ++r)
    if (s.colours[static_cast<size_t>(r - 1)].substr(0, 2) == "kw") return r;
  return 0;
}
int DishUnderBar(const Snapshot& s) {
  const int r = BarRow(s);
  return r == 0 ? 0 : std::stoi(s.Row(r).substr(1, 4));
}

const std::string kHelpLine = "  [↑][↓]:選択";

TEST(Find, EachFoldingRoundTheEndNextAndPreviousAndNoMatch) {
  struct Case {
    const char* keys;
    int dish;            // under the cursor afterwards
    std::string row24;   // how row 24 begins (after its blanks)
  } const cases[] = {
      {R"("/みねすとろーね" <RET>)", 5, "[↑][↓]"},  // hiragana for half-width katakana
      {R"("/ｶﾞｽﾊﾟﾁｮ" <RET>)", 8, "[↑][↓]"},         // ﾞ and ﾟ joined
      {R"("/cook book" <RET>)", 11, "[↑][↓]"},        // the book: full-width ASCII and blank
      {R"("/tofu" <RET>)", 20, "[↑][↓]"},             // an ingredient, upper case
      {R"("/ﾀﾞｼ" <RET>)", 25, "[↑][↓]"},              // the memo
      {R"("/豆腐" <RET>)", 14, "[↑][↓]"},
      {R"("/豆腐" <RET> "n")", 27, "[↑][↓]"},
      {R"("/豆腐" <RET> "nn")", 14, "[↑][↓]"},       // round the end
      {R"("/豆腐" <RET> "N")", 27, "[↑][↓]"},        // round the start
      {R"("/豆腐" <RET> "/" <RET>)", 27, "[↑][↓]"},  // an empty field: the text of the last find
      {R"(<DOWN> <DOWN> <DOWN> <DOWN> <DOWN> <DOWN> "/ﾐﾈ" <RET>)", 5, "[↑][↓]"},  // from dish 7, round
      {R"("/料理1" <RET>)", 10, "[↑][↓]"},           // after the cursor: dish 1 itself comes last
      {R"("/xyz" <RET>)", 1, "見つかりません."},
      {R"("/xyz" <RET> <IDLE> <IDLE>)", 1, "見つかりません."},  // until a key comes
      {R"("/xyz" <RET> <DOWN>)", 2, "[↑][↓]"},       // which does what it always does
      {R"("/xyz" <RET> "n")", 1, "見つかりません."},
      {R"("/xyz" <RET> "q")", 1, "[↑][↓]"},          // a key without a command ends it too
      {R"("/xyz" <RET> <F2> <ESC>)", 1, "[↑][↓]"},   // as does a menu closed at once
      {R"("/xyz" <RET> <F2> <RET> <ESC>)", 1, "[↑][↓]"},  // or one that ran an entry
      {R"("/豆腐" <ESC>)", 1, "[↑][↓]"},
      {R"("/豆腐" <ESC> "n")", 1, "[↑][↓]"},         // ESC looked for nothing, so n neither
  };
  Folder f;
  f.Dishes(Dishes());
  const Result untouched = f.Script("<SNAP>");
  ASSERT_EQ(untouched.status, 0) << untouched.err;
  for (const Case& c : cases) {
    Result run = f.Script(std::string(c.keys) + " <SNAP>", {}, "2026-12-20 10:00:00", true);
    ASSERT_EQ(run.status, 0) << c.keys << run.err;
    const Snapshot& s = run.snaps[0];
    EXPECT_EQ(DishUnderBar(s), c.dish) << c.keys;
    EXPECT_EQ(s.Row(24).substr(s.Row(24).find_first_not_of(' ')).rfind(c.row24, 0), 0u) << c.keys << "\n" << s.Row(24);
    // A find changes neither the list nor its conditions.
    for (int r : {16, 17, 18}) EXPECT_EQ(s.Row(r), untouched.snaps[0].Row(r)) << c.keys << " row " << r;
  }
}

TEST(Find, TheFieldOnRow24) {
  Folder f;
  f.Dishes(Dishes());
  FakeRemote remote(f.dir());
  f.WriteSjisLines("MIZORAN.CFG", {"FEP=ON"});
  Result run = f.Script(R"("/豆腐" <SNAP> <RET>)");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.snaps[0].Row(24), " 検索[豆腐                          ]");
  EXPECT_EQ(remote.Calls(), "-o\n-c\n");  // the input method on for the field, off after it
}

// A jump far away leaves the page as ↓ or ↑ would: the dish on the last row of a page
// scrolled down to it, or on the first row of one scrolled up. Each screen is the one a
// full redraw at the same place gives (K then ESC draws the page anew).
TEST(Find, ThePageScrollsAsTheCursorKeysScrollIt) {
  Folder f;
  f.Dishes(Dishes());
  Result run = f.Script(R"(<SNAP> "/豆腐" <RET> <SNAP> "K" <ESC> <SNAP>
                           "n" <SNAP> "K" <ESC> <SNAP> "N" <SNAP> "K" <ESC> <SNAP>)",
                        {}, "2026-12-20 10:00:00", true);
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.snaps.size(), 8u);
  struct Want {
    int bar_row, first_dish;
  } const wants[] = {{15, 2}, {15, 15}, {3, 14}};  // 14 one row on, 27 far on, 14 one row back
  for (size_t i = 0; i < 3; ++i) {
    const Snapshot &found = run.snaps[1 + 2 * i], &redrawn = run.snaps[2 + 2 * i];
    EXPECT_EQ(BarRow(found), wants[i].bar_row) << i;
    EXPECT_EQ(std::stoi(found.Row(3).substr(1, 4)), wants[i].first_dish) << i;
    for (int r = 3; r <= 23; ++r) {
      EXPECT_EQ(found.rows[static_cast<size_t>(r - 1)], redrawn.rows[static_cast<size_t>(r - 1)]) << i << " row " << r;
      EXPECT_EQ(found.colours[static_cast<size_t>(r - 1)], redrawn.colours[static_cast<size_t>(r - 1)])
          << i << " row " << r;
    }
  }
  EXPECT_EQ(run.snaps[1].Row(19).find(" 献立[豆腐ハンバーグ"), 0u);
}

}  // namespace
}  // namespace e2e
