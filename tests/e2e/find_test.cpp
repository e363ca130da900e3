// The find on /, n and N: which dish each folding and each reading reaches, round the list's
// end, the notice when nothing holds the text, ESC, and the screen each leaves, compared whole
// with the screen the cursor keys leave on the same dish.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>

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
  d[19] = MakeDish(20, "サラダ", "洋食", "", 0, 0, 0, {"レタス", "", "ＯＫＲＡ"});
  d[24] = MakeDish(25, "味噌汁", "和食", "", 0, 0, 0, {}, "", "だしを取ってから");
  d[26] = MakeDish(27, "麻婆豆腐", "中華");
  return d;
}

// Dishes known by how they are said.
std::vector<store::Dish> SaidDishes() {
  return {
      MakeDish(1, "鶏の唐揚げ", "和食"),        MakeDish(2, "味噌汁", "汁物", "", 0, 0, 0, {"豆腐", "葱"}),
      MakeDish(3, "ラーメン", "中華"),          MakeDish(4, "とんかつ", "洋食"),
      MakeDish(5, "豚汁", "汁物", "", 0, 0, 0, {"豚肉", "大根"}),
      MakeDish(6, "麻婆豆腐", "中華"),          MakeDish(7, "手羽先の唐揚げ", "和食"),
      MakeDish(8, "肉じゃが", "和食"),          MakeDish(9, "鯖の味噌煮", "和食"),
      MakeDish(10, "回鍋肉", "中華"),           MakeDish(11, "BBQチキン", "洋食"),
  };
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

// The screen as a person sees it: where the cursor is, every row and its colours.
std::string Whole(const Snapshot& s) {
  // A hidden cursor's place is nothing anyone sees.
  const size_t at = s.header.find(" cursor"), beeps = s.header.rfind(" beeps");
  std::string out = s.header.find(" hidden") != std::string::npos ? "hidden\n" : s.header.substr(at, beeps - at) + "\n";
  for (int r = 1; r <= 25; ++r) out += s.Row(r) + "\n";
  for (const auto& c : s.colours) out += c + "\n";
  return out;
}

// Two screens the same, told row by row where they are not.
void ExpectSameScreen(const std::string& got, const std::string& want, const std::string& what) {
  std::vector<std::string> a, b;
  for (auto [text, lines] : {std::pair{&got, &a}, std::pair{&want, &b}})
    for (size_t at = 0; at < text->size();) {
      const size_t end = text->find('\n', at);
      lines->push_back(text->substr(at, end - at));
      at = end + 1;
    }
  EXPECT_EQ(a.size(), b.size()) << what;
  int told = 0;
  for (size_t i = 0; i < a.size() && i < b.size() && told < 3; ++i)
    if (a[i] != b[i]) {
      ADD_FAILURE() << what << ", line " << i << " (1 + 25 rows + 25 rows of colours):\n  got:  " << a[i] << "\n  want: " << b[i];
      ++told;
    }
}

// The same screen with another text on row 24 (a notice's colours are its own).
std::string WithRow24(Snapshot s, const std::string& row) {
  s.rows[23] = row;
  s.colours[23].clear();
  return Whole(s);
}

// The screen at the end of the keys.
Snapshot ScreenAfter(Folder& f, const std::string& keys) {
  Result run = f.Script(keys + " <SNAP>", {}, "2026-12-20 10:00:00", true);
  EXPECT_EQ(run.status, 0) << keys << run.err;
  EXPECT_EQ(run.err, "") << keys;
  return run.snaps.empty() ? Snapshot{} : run.snaps[0];
}

// Each find whose screen is the one the cursor keys leave on the same dish, from the first:
// down moves keys of ↓ and up ↑ after them.
struct Found {
  const char* keys;
  int dish;
  int down, up;
};

void ExpectFound(Folder& f, const Found& c) {
  const Snapshot found = ScreenAfter(f, c.keys);
  ASSERT_EQ(found.rows.size(), 25u) << c.keys;
  EXPECT_EQ(DishUnderBar(found), c.dish) << c.keys;
  std::string moves;
  for (int i = 0; i < c.down; ++i) moves += " <DOWN>";
  for (int i = 0; i < c.up; ++i) moves += " <UP>";
  ExpectSameScreen(Whole(found), Whole(ScreenAfter(f, moves)), c.keys);
}

TEST(Find, EachFoldingNextAndPreviousRoundTheEndLeaveTheScreenOfTheCursorKeys) {
  const Found cases[] = {
      {R"("/みねすとろーね" <RET>)", 5, 4, 0},  // hiragana for half-width katakana
      {R"("/ｶﾞｽﾊﾟﾁｮ" <RET>)", 8, 7, 0},         // ﾞ and ﾟ joined
      {R"("/cook book" <RET>)", 11, 10, 0},        // the book: full-width ASCII and blank
      {R"("/okra" <RET>)", 20, 19, 0},             // an ingredient, upper case
      {R"("/ﾀﾞｼ" <RET>)", 25, 24, 0},              // the memo
      {R"("/豆腐" <RET>)", 14, 13, 0},             // on the last row of the next page
      {R"("/豆腐" <RET> "n")", 27, 26, 0},
      {R"("/豆腐" <RET> "nn")", 14, 26, 13},       // round the end, on the first row
      {R"("/豆腐" <RET> "N")", 27, 26, 0},         // round the start
      {R"("/豆腐" <RET> "NN")", 14, 26, 13},
      {R"("/豆腐" <RET> "/" <RET>)", 27, 26, 0},  // an empty field: the text of the last find
      {R"(<DOWN> <DOWN> <DOWN> <DOWN> <DOWN> <DOWN> "/ﾐﾈ" <RET>)", 5, 4, 0},  // from dish 7, round
      {R"("/料理1" <RET>)", 10, 9, 0},             // after the cursor: dish 1 itself comes last
      {R"("/xyz" <RET> <DOWN>)", 2, 1, 0},         // the key after a notice does what it does
  };
  Folder f;
  f.Dishes(Dishes());
  for (const Found& c : cases) ExpectFound(f, c);
}

TEST(Find, NothingFoundSaysSoOnRow24AndChangesNothingElse) {
  Folder f;
  f.Dishes(Dishes());
  const Snapshot untouched = ScreenAfter(f, "");
  const std::string nothing = std::string(32, ' ') + "見つかりません.";
  for (const char* keys : {R"("/xyz" <RET>)", R"("/xyz" <RET> <IDLE> <IDLE>)", R"("/xyz" <RET> "n")",
                           R"("/xyz" <RET> "N")"}) {
    const Snapshot s = ScreenAfter(f, keys);
    EXPECT_EQ(s.Row(24), nothing) << keys;
    ExpectSameScreen(WithRow24(s, nothing), WithRow24(untouched, nothing), keys);
  }
  // The next key ends the notice whatever it does: nothing, or a menu closed at once or after
  // an entry ran. ESC looks for nothing, so n neither.
  for (const char* keys : {R"("/xyz" <RET> "q")", R"("/xyz" <RET> <F2> <ESC>)", R"("/xyz" <RET> <F2> <RET> <ESC>)",
                           R"("/豆腐" <ESC>)", R"("/豆腐" <ESC> "n")", R"("n")", R"("N")"})
    ExpectSameScreen(Whole(ScreenAfter(f, keys)), Whole(untouched), keys);
}

TEST(Find, TheScreenAfterAFindFarOn) {
  Folder f;
  f.Dishes(Dishes());
  const Snapshot s = ScreenAfter(f, R"("/豆腐" <RET> "n")");
  std::string shown;
  for (int r = 1; r <= 25; ++r) shown += s.Row(r) + "\n";
  ExpectSameScreen(shown, R"( [menu]  F1:献立  F2:表示  F3:保守  F4:補助
  Num.         献立            ｼﾞｬﾝﾙ          ﾌﾞｯｸ        Page Tim ｶﾛﾘｰ  最終
   15. 料理15               和食                             0   0    0
   16. 料理16               和食                             0   0    0
   17. 料理17               和食                             0   0    0
   18. 料理18               和食                             0   0    0
   19. 料理19               和食                             0   0    0
   20. サラダ               洋食                             0   0    0
   21. 料理21               和食                             0   0    0
   22. 料理22               和食                             0   0    0
   23. 料理23               和食                             0   0    0
   24. 料理24               和食                             0   0    0
   25. 味噌汁               和食                             0   0    0
   26. 料理26               和食                             0   0    0
   27. 麻婆豆腐             中華                             0   0    0
                   [Date:2026-12-20 10:00:00]  DataFile:MIZORAN.MIZ [  30/  30]
 [表示条件] 献立[                              ] ｼﾞｬﾝﾙ[                    ]
            ﾌﾞｯｸ[                              ]  材料[                    ]
 献立[麻婆豆腐                      ] ｼﾞｬﾝﾙ[中華                ] 最終[      ]
 ﾌﾞｯｸ[                              ] ﾍﾟｰｼﾞ[   0] 時間[  0] ｶﾛﾘｰ[   0]
 材料[                    ] [                    ] [                    ]
     [                    ] [                    ] [                    ]
 備考[                                                                      ]
  [↑][↓]:選択  [ROLLUP][ROLLDOWN]:ﾍﾟｰｼﾞﾝｸﾞ [S+ROLLUP]:先頭 [S+ROLLDOWN]:最後
                        『晩餐帳簿』 v1.00  for PC-9801
)", "the screen");
  EXPECT_EQ(BarRow(s), 15);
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
TEST(Find, ThePageScrolledIsTheOneAFullRedrawDraws) {
  Folder f;
  f.Dishes(Dishes());
  Result run = f.Script(R"(<SNAP> "/豆腐" <RET> <SNAP> "K" <ESC> <SNAP>
                           "n" <SNAP> "K" <ESC> <SNAP> "N" <SNAP> "K" <ESC> <SNAP>)",
                        {}, "2026-12-20 10:00:00", true);
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.snaps.size(), 8u);
  for (size_t i = 0; i < 3; ++i) ExpectSameScreen(Whole(run.snaps[1 + 2 * i]), Whole(run.snaps[2 + 2 * i]), std::to_string(i));
}

TEST(Find, ByHowADishIsSaid) {
  const Found cases[] = {
      {R"("/からあげ" <RET>)", 7, 6, 0},   // 手羽先の唐揚げ, after the cursor
      {R"("/からあげ" <RET> "n")", 1, 0, 0},  // round the end to 鶏の唐揚げ
      {R"("/からあげ" <RET> "nN")", 7, 6, 0},
      {R"("/カラアゲ" <RET>)", 7, 6, 0},
      {R"("/ｶﾗｱｹﾞ" <RET>)", 7, 6, 0},
      {R"("/karaage" <RET>)", 7, 6, 0},
      {R"("/KARAAGE" <RET> "n")", 1, 0, 0},
      {R"("/みそしる" <RET>)", 2, 1, 0},
      {R"("/みそ" <RET> "n")", 9, 8, 0},      // 味噌汁, then 鯖の味噌煮
      {R"("/ぶたにく" <RET>)", 5, 4, 0},      // an ingredient
      {R"("/さばのみそに" <RET>)", 9, 8, 0},
      {R"("/ほいこうろう" <RET>)", 10, 9, 0},
      {R"("/とんじる" <RET>)", 5, 4, 0},
      {R"("/ぶたじる" <RET>)", 5, 4, 0},
      {R"("/まーぼー" <RET>)", 6, 5, 0},
      {R"("/まあぼう" <RET>)", 6, 5, 0},
      {R"("/にくじゃが" <RET>)", 8, 7, 0},
      {R"("/nikujaga" <RET>)", 8, 7, 0},
      {R"("/ramen" <RET>)", 3, 2, 0},
      {R"("/tonkatsu" <RET>)", 4, 3, 0},
      {R"("/sabanomisoni" <RET>)", 9, 8, 0},
      {R"("/bbq" <RET>)", 11, 10, 0},        // letters are still letters
      {R"("/tofu" <RET>)", 2, 1, 0},         // 豆腐 read とうふ, its long vowel left out
  };
  Folder f;
  f.Dishes(SaidDishes());
  for (const Found& c : cases) ExpectFound(f, c);
  // The display condition K still matches the name's bytes: no name holds からあげ.
  EXPECT_NE(ScreenAfter(f, R"("K" "からあげ" <RET>)").Row(16).find("[   0/  11]"), std::string::npos);
}

// Sets an environment variable for the runs of a test.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* before = getenv(name); before != nullptr) before_ = before;
    setenv(name, value, 1);
  }
  ~ScopedVariable() {
    if (before_) {
      setenv(name_, before_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> before_;
};

TEST(Find, WithoutTheDictionaryLettersAreFoundAndRow24SaysSoOnce) {
  Folder f;
  f.Dishes(SaidDishes());
  const Snapshot untouched = ScreenAfter(f, "");
  ScopedVariable missing("KANWADICTPATH", (f.path() + "/no-dictionary").c_str());
  const std::string notice = std::string(18, ' ') + "漢字の読みでは探せません(辞書がありません).";
  Result run = f.Script(R"(
      "/唐揚" <RET> <SNAP>            # kanji: nothing to read, found by its letters
      "/からあげ" <RET> <SNAP>        # the notice in place of 見つかりません
      <IDLE> <SNAP>                    # until the next key
      "/からあげ" <RET> <SNAP>        # once in the run
      "/らーめん" <RET> <SNAP>        # kana still found by their letters
      "/ramen" <RET> <SNAP>           # and spelled
  )", {}, "2026-12-20 10:00:00", true);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");  // nothing from the library
  ASSERT_GE(run.snaps.size(), 6u);
  EXPECT_EQ(DishUnderBar(run.snaps[0]), 7);
  EXPECT_EQ(run.snaps[1].Row(24), notice);
  EXPECT_EQ(DishUnderBar(run.snaps[1]), 7);
  EXPECT_EQ(run.snaps[2].Row(24), notice);
  EXPECT_EQ(run.snaps[3].Row(24), std::string(32, ' ') + "見つかりません.");
  EXPECT_EQ(DishUnderBar(run.snaps[4]), 3);
  EXPECT_EQ(run.snaps[4].Row(24), untouched.Row(24));
  EXPECT_EQ(DishUnderBar(run.snaps[5]), 3);

  // A find that lands on a dish says it too, on the screen of that dish.
  Result found = f.Script(R"("/らーめん" <RET> <SNAP> <DOWN> <SNAP>)", {}, "2026-12-20 10:00:00", true);
  ASSERT_EQ(found.status, 0) << found.err;
  ExpectSameScreen(WithRow24(found.snaps[0], notice), WithRow24(ScreenAfter(f, "<DOWN> <DOWN>"), notice), "notice");
  EXPECT_EQ(found.snaps[0].Row(24), notice);
  EXPECT_EQ(found.snaps[1].Row(24), untouched.Row(24));
}

}  // namespace
}  // namespace e2e
