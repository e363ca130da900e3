// The display conditions on their keys: K typed in place, J B Z chosen from the master lists,
// k j b z a cleared, M m the marked dishes only; the status line's list count after each change.
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/e2e.h"
#include "e2e/fake_remote.h"
#include "e2e/tmux.h"

namespace e2e {
namespace {

// A UTF-8 text blank-padded to w columns (each non-ASCII character of these tests takes two).
std::string Pad(const std::string& s, size_t w) {
  size_t cols = 0;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    cols += len == 1 ? 1 : 2;
    i += len;
  }
  return s + std::string(w - cols, ' ');
}

std::string ConditionRow17(const std::string& name, const std::string& janru) {
  return " [表示条件] 献立[" + Pad(name, 30) + "] ｼﾞｬﾝﾙ[" + Pad(janru, 20) + "]";
}
std::string ConditionRow18(const std::string& book, const std::string& zairyou) {
  return "            ﾌﾞｯｸ[" + Pad(book, 30) + "]  材料[" + Pad(zairyou, 20) + "]";
}

// "[listed/records]" as the status line ends.
std::string Count(int listed, int records) {
  auto four = [](int n) { std::string s = std::to_string(n); return std::string(4 - s.size(), ' ') + s; };
  return "[" + four(listed) + "/" + four(records) + "]";
}
bool ShowsCount(const Snapshot& s, int listed) { return s.Row(16).ends_with(Count(listed, 5)); }

// The detail area's dish name: which dish is under the cursor.
std::string CurrentName(const Snapshot& s) {
  const std::string row = s.Row(19);
  const std::string open = " 献立[";
  return row.substr(open.size(), row.find(' ', open.size()) - open.size());
}

// Five dishes and the three master lists (one genre with leading blanks, as a hand-edited
// file may hold it).
class Conditions : public ::testing::Test {
 protected:
  Conditions() {
    f_.Dishes({MakeDish(1, "鶏の唐揚げ", "和食", "家庭の味", 10, 20, 500, {"鶏肉", "生姜"}),
               MakeDish(2, "鶏肉のトマト煮", "洋食", "毎日のおかず", 20, 30, 400, {"トマト", "鶏肉"}),
               MakeDish(3, "豚汁", "和食", "家庭の味", 30, 15, 200, {"豚肉", "味噌"}),
               MakeDish(4, "トマトサラダ", "洋食", "毎日のおかず", 40, 5, 100, {"トマト"}),
               MakeDish(5, "麻婆豆腐", "中華", "家庭の味", 50, 20, 450, {"豆腐", "豚肉"})});
    f_.WriteSjisLines("MIZORAN.JAN", {"和食", "洋食", "  中華"});
    f_.WriteSjisLines("MIZORAN.BOO", {"家庭の味", "毎日のおかず"});
    f_.WriteSjisLines("MIZORAN.ZAI", {"鶏肉", "生姜", "トマト", "豚肉", "味噌", "豆腐"});
  }
  Result Run(const std::string& keys, bool colours = false) {
    Result r = f_.Script(keys, {}, "2026-12-20 10:00:00", colours);
    EXPECT_EQ(r.status, 0) << r.err;
    return r;
  }

  Folder f_;
  FakeRemote remote_{f_.dir()};
};

TEST_F(Conditions, TypedNameNarrowsTheListAndEscLeavesIt) {
  Result run = Run(R"(<DOWN> "K鶏" <SNAP> <RET> <SNAP>
                      <DOWN> "Kx" <ESC> <SNAP>
                      "K" <RET> <SNAP>
                      "K" <CLR> <SPACE> <SPACE> "豚" <RET> <SNAP>
                      "K" <CLR> <RET> <SNAP>)");
  ASSERT_EQ(run.snaps.size(), 7u);
  const Snapshot &typing = run.snaps[0], &set = run.snaps[1], &escaped = run.snaps[2], &again = run.snaps[3],
                 &blanks = run.snaps[4], &cleared = run.snaps[5];
  // Typed in place on row 17, the cursor after the character.
  EXPECT_EQ(typing.Row(17), ConditionRow17("鶏", ""));
  EXPECT_EQ(typing.header.substr(0, 31), "=== snap 1 cursor 17 20 shown b");
  // RET: two dishes, the cursor on the first although it stood on the second before.
  EXPECT_EQ(set.Row(17), ConditionRow17("鶏", ""));
  EXPECT_TRUE(ShowsCount(set, 2)) << set.Row(16);
  EXPECT_EQ(set.Row(3).substr(0, 7), "    1. ");
  EXPECT_EQ(set.Row(4).substr(0, 7), "    2. ");
  EXPECT_EQ(set.Row(5), "");
  EXPECT_EQ(CurrentName(set), "鶏の唐揚げ");
  // ESC keeps the condition and the list; only the cursor move before it shows.
  EXPECT_EQ(escaped.Row(17), ConditionRow17("鶏", ""));
  EXPECT_TRUE(ShowsCount(escaped, 2));
  EXPECT_EQ(CurrentName(escaped), "鶏肉のトマト煮");
  // RET on the unchanged text rebuilds and puts the cursor back on the first dish.
  EXPECT_EQ(CurrentName(again), "鶏の唐揚げ");
  // Leading blanks typed are not kept: the condition is left-aligned.
  EXPECT_EQ(blanks.Row(17), ConditionRow17("豚", ""));
  EXPECT_TRUE(ShowsCount(blanks, 1));
  // An erased text clears the condition.
  EXPECT_EQ(cleared.Row(17), ConditionRow17("", ""));
  EXPECT_TRUE(ShowsCount(cleared, 5));
}

TEST_F(Conditions, ChosenFromTheMasterLists) {
  struct Case {
    const char* key;
    const char* title;
    std::vector<std::string> offered;  // the pick list's rows, from row 5
    const char* letter;
    int condition_row;
    std::string condition_text;
    std::string first, second;  // the two dishes listed then
  };
  const Case cases[] = {
      // The genre stored with leading blanks is offered trimmed.
      {"J", "[ｼﾞｬﾝﾙ選択]", {"A│和食", "B│洋食", "C│中華"}, "A", 17, ConditionRow17("", "和食"), "鶏の唐揚げ", "豚汁"},
      {"B", "[ﾌﾞｯｸ選択]", {"A│家庭の味", "B│毎日のおかず"}, "B", 18, ConditionRow18("毎日のおかず", ""),
       "鶏肉のトマト煮", "トマトサラダ"},
      {"Z", "[材料選択]", {"A│鶏肉", "B│生姜", "C│トマト", "D│豚肉", "E│味噌", "F│豆腐"}, "C", 18,
       ConditionRow18("", "トマト"), "鶏肉のトマト煮", "トマトサラダ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const std::string k = std::string("\"") + c.key + "\" ", choose = k + "\"" + c.letter + "\" ";
    Result run = Run("<DOWN> <SNAP> " + k + "<SNAP> <ESC> <SNAP> " + choose + "<SNAP> <DOWN> " + choose + "<SNAP>", true);
    ASSERT_EQ(run.snaps.size(), 6u);
    const Snapshot &before = run.snaps[0], &open = run.snaps[1], &escaped = run.snaps[2], &chosen = run.snaps[3],
                   &same = run.snaps[4];
    EXPECT_NE(open.Row(4).find(c.title), std::string::npos) << open.Row(4);
    const int n = static_cast<int>(c.offered.size());
    for (int i = 0; i < n; ++i)
      EXPECT_NE(open.Row(5 + i).find("█" + c.offered[static_cast<size_t>(i)] + " "), std::string::npos) << open.Row(5 + i);
    EXPECT_NE(open.Row(5 + n).find("ESC:ｸﾛｰｽﾞ"), std::string::npos) << open.Row(5 + n);
    // ESC closes the list leaving the screen, characters and colours, exactly as before.
    EXPECT_EQ(escaped.rows, before.rows);
    EXPECT_EQ(escaped.colours, before.colours);
    // A letter chooses: the condition is shown, the list narrowed, the cursor on its first dish.
    EXPECT_EQ(chosen.Row(c.condition_row), c.condition_text);
    EXPECT_TRUE(ShowsCount(chosen, 2)) << chosen.Row(16);
    EXPECT_EQ(CurrentName(chosen), c.first);
    // The condition chosen again changes nothing: the cursor stays on the second dish.
    EXPECT_EQ(same.Row(c.condition_row), c.condition_text);
    EXPECT_EQ(CurrentName(same), c.second);
  }
}

TEST_F(Conditions, EmptyOrUnreadableMasterListSaysSo) {
  std::filesystem::remove(f_.dir().File("MIZORAN.JAN"));
  f_.dir().Write("MIZORAN.BOO", "");
  std::filesystem::remove(f_.dir().File("MIZORAN.ZAI"));
  std::filesystem::create_directory(f_.dir().File("MIZORAN.ZAI"));
  Result run = Run(R"("K鶏" <RET> <SNAP> "J" <SNAP> <RET> "B" <SNAP> <RET> "Z" <SNAP> <RET> <SNAP>)");
  ASSERT_EQ(run.snaps.size(), 6u);
  EXPECT_NE(run.snaps[1].Row(24).find("ジャンルが登録されていません."), std::string::npos) << run.snaps[1].Row(24);
  EXPECT_NE(run.snaps[2].Row(24).find("ブックが登録されていません."), std::string::npos) << run.snaps[2].Row(24);
  // A folder in place of the file: the message names the file and nothing else is said.
  EXPECT_NE(run.snaps[3].Row(24).find("MIZORAN.ZAI"), std::string::npos) << run.snaps[3].Row(24);
  // The conditions and the list are as they were; the missing genre file was made empty.
  EXPECT_EQ(run.snaps[4].rows, run.snaps[0].rows);
  EXPECT_EQ(f_.dir().Read("MIZORAN.JAN"), "");
  EXPECT_TRUE(std::filesystem::is_directory(f_.dir().File("MIZORAN.ZAI")));
}

// A hand-written line whose last byte is a lead byte without its trail: the dishes of that
// genre hold a blank there, so the entry chosen with its half kept showed the genre and
// listed no dish.
TEST_F(Conditions, AnEntryEndingInALoneLeadByteChoosesItsDishes) {
  f_.dir().Write("MIZORAN.JAN", Sjis("和食") + "\x81\r\n");
  Result run = Run(R"("JA" <SNAP>)");
  ASSERT_EQ(run.snaps.size(), 2u);
  EXPECT_EQ(run.snaps[0].Row(17), ConditionRow17("", "和食"));
  EXPECT_TRUE(ShowsCount(run.snaps[0], 2)) << run.snaps[0].Row(16);
}

// The list row (5-16) of the red scroll marker in the pick list's right side, column 53.
int MarkerRow(const Snapshot& s) {
  int found = 0;
  for (int r = 5; r <= 16; ++r)
    if (s.colours[static_cast<size_t>(r - 1)].substr(2 * (53 - 1), 2) == "rr") {
      EXPECT_EQ(found, 0) << "two markers";
      found = r;
    }
  return found;
}

TEST_F(Conditions, PickListShowsWhereItStands) {
  std::vector<std::string> thirty;
  for (int i = 1; i <= 30; ++i) thirty.push_back("材料" + std::to_string(i));
  f_.WriteSjisLines("MIZORAN.ZAI", thirty);
  Result run = Run(R"("Z" <SNAP> <ROLLUP> <SNAP> <S-ROLLDOWN> <SNAP> <S-ROLLUP> <SNAP> <ESC>)", true);
  ASSERT_EQ(run.snaps.size(), 5u);
  // Twelve rows of thirty: entry 1 on the first row, 13 after a page (13 / 2.5 rounds to 5),
  // entry 30 on the last, and back.
  EXPECT_EQ(MarkerRow(run.snaps[0]), 5);
  EXPECT_EQ(MarkerRow(run.snaps[1]), 9);
  EXPECT_NE(run.snaps[1].Row(5).find("A│材料13 "), std::string::npos) << run.snaps[1].Row(5);
  EXPECT_EQ(MarkerRow(run.snaps[2]), 16);
  EXPECT_NE(run.snaps[2].Row(16).find("L│材料30 "), std::string::npos) << run.snaps[2].Row(16);
  EXPECT_EQ(MarkerRow(run.snaps[3]), 5);
}

TEST_F(Conditions, InputFrontEndIsOnOnlyForTheNameField) {
  struct Case {
    const char* fep;
    std::string calls;
  };
  // Off is sent after the field whatever the setting; on only with FEP = ON. The chosen
  // conditions have no field to type in.
  const Case cases[] = {{"ON", "-o\n-c\n"}, {"OFF", "-c\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fep);
    f_.WriteSjisLines("MIZORAN.CFG", {std::string("FEP=") + c.fep});
    std::filesystem::remove(f_.dir().File("fake-remote.log"));
    Run(R"("K鶏" <RET> "JA" "ZA")");
    EXPECT_EQ(remote_.Calls(), c.calls);
  }
}

TEST_F(Conditions, ClearedOneByOneAndAllAtOnce) {
  Result run = Run(R"("K鶏" <RET> "JA" "BA" "ZA" <SNAP>
                      "j" <SNAP> "b" <SNAP> "z" <SNAP> "k" <SNAP>
                      <DOWN> <SNAP> "k" "j" "b" "z" "a" <SNAP>
                      "K豚" <RET> "JA" <SNAP> "a" <SNAP>)");
  ASSERT_EQ(run.snaps.size(), 10u);
  const Snapshot& all = run.snaps[0];
  EXPECT_EQ(all.Row(17), ConditionRow17("鶏", "和食"));
  EXPECT_EQ(all.Row(18), ConditionRow18("家庭の味", "鶏肉"));
  EXPECT_TRUE(ShowsCount(all, 1));
  EXPECT_EQ(run.snaps[1].Row(17), ConditionRow17("鶏", ""));
  EXPECT_TRUE(ShowsCount(run.snaps[1], 1));
  EXPECT_EQ(run.snaps[2].Row(18), ConditionRow18("", "鶏肉"));
  EXPECT_TRUE(ShowsCount(run.snaps[2], 2));
  EXPECT_EQ(run.snaps[3].Row(18), ConditionRow18("", ""));
  EXPECT_TRUE(ShowsCount(run.snaps[3], 2));
  EXPECT_EQ(run.snaps[4].Row(17), ConditionRow17("", ""));
  EXPECT_TRUE(ShowsCount(run.snaps[4], 5));
  // With nothing set, clearing does nothing: the cursor stays where it was moved.
  EXPECT_EQ(run.snaps[6].rows, run.snaps[5].rows);
  EXPECT_EQ(CurrentName(run.snaps[6]), "鶏肉のトマト煮");
  EXPECT_TRUE(ShowsCount(run.snaps[7], 1));
  EXPECT_EQ(run.snaps[8].Row(17), ConditionRow17("", ""));
  EXPECT_TRUE(ShowsCount(run.snaps[8], 5));
}

// Row 1 while only the marked dishes are listed: `印のみ` in columns 62-67, in the menu bar's
// colours (white on black), F5's mark beside it.
const std::string kMenuBar = " [menu]  F1:献立  F2:表示  F3:保守  F4:補助";

TEST_F(Conditions, MarkedOnlyUntilTheListIsBuiltAgain) {
  // 1 and 3 marked; under M a Space takes the mark off 1 but the list keeps it; M again builds
  // the list anew. With 和食 too, 3 alone; m takes M off and keeps 和食; a takes both off.
  Result run = Run(R"(<SPACE> <DOWN> <SPACE> "M" <SNAP> <SPACE> <SNAP> "M" <SNAP>
                      <F5> <SNAP> <F5> "m" <SNAP> "m" <SNAP>
                      "M" "JA" <SNAP> "m" <SNAP> "M" "a" <SNAP>)",
                   true);
  ASSERT_EQ(run.snaps.size(), 10u);
  const Snapshot &on = run.snaps[0], &unmarked = run.snaps[1], &again = run.snaps[2], &with_f5 = run.snaps[3],
                 &off = run.snaps[4], &still_off = run.snaps[5], &with_janru = run.snaps[6], &m_cleared = run.snaps[7],
                 &a_cleared = run.snaps[8];
  EXPECT_EQ(on.Row(1), kMenuBar + std::string(18, ' ') + "印のみ");
  EXPECT_EQ(on.colours[0].substr(2 * 61, 12), "wkwkwkwkwkwk");
  EXPECT_TRUE(ShowsCount(on, 2)) << on.Row(16);
  EXPECT_EQ(on.Row(3).substr(0, 7), "    1* ");
  EXPECT_EQ(on.Row(4).substr(0, 7), "    3* ");
  EXPECT_EQ(CurrentName(on), "鶏の唐揚げ");
  EXPECT_EQ(unmarked.Row(3).substr(0, 7), "    1. ");
  EXPECT_TRUE(ShowsCount(unmarked, 2));
  EXPECT_TRUE(ShowsCount(again, 1));
  EXPECT_EQ(again.Row(3).substr(0, 7), "    3* ");
  EXPECT_EQ(with_f5.Row(1), kMenuBar + std::string(18, ' ') + "印のみ  ご無沙汰順");
  EXPECT_TRUE(ShowsCount(with_f5, 1)) << with_f5.Row(16);  // the other order keeps the condition
  EXPECT_EQ(off.Row(1), kMenuBar);
  EXPECT_TRUE(ShowsCount(off, 5));
  EXPECT_EQ(still_off.rows, off.rows);
  EXPECT_TRUE(ShowsCount(with_janru, 1));
  EXPECT_EQ(with_janru.Row(17), ConditionRow17("", "和食"));
  EXPECT_TRUE(ShowsCount(m_cleared, 2));
  EXPECT_EQ(m_cleared.Row(17), ConditionRow17("", "和食"));
  EXPECT_EQ(a_cleared.Row(1), kMenuBar);
  EXPECT_EQ(a_cleared.Row(17), ConditionRow17("", ""));
  EXPECT_TRUE(ShowsCount(a_cleared, 5));
}

// A hand-written master line longer than its column, cut inside a character (21 bytes, the cut
// halves 味): the dish saved with it holds the text up to the cut and a blank, so the chosen
// entry must be that same text, or choosing it as a condition lists nothing and the entry
// form's field shows the lone byte as a bar.
TEST(ChosenCondition, AnEntryCutInsideACharacterMatchesItsDishes) {
  Folder f;
  const std::string cut = "ﾁｰｽﾞ入りﾊﾝﾊﾞｰｸﾞ和風";  // 19 bytes of the line, then the blank
  f.Dishes({MakeDish(1, "ハンバーグ", cut + "味"), MakeDish(2, "サラダ", "和食")});
  f.WriteSjisLines("MIZORAN.JAN", {cut + "味"});
  Result run = f.Script(R"("J" "A" <SNAP> <INS> "x" <RET> <HELP> "A" <SNAP>)");
  ASSERT_EQ(run.snaps.size(), 3u);
  EXPECT_TRUE(run.snaps[0].Row(16).ends_with("[   1/   2]")) << run.snaps[0].Row(16);
  EXPECT_NE(run.snaps[0].Row(17).find("ｼﾞｬﾝﾙ[" + cut + " ]"), std::string::npos) << run.snaps[0].Row(17);
  EXPECT_NE(run.snaps[1].Row(19).find("ｼﾞｬﾝﾙ[" + cut + " ]"), std::string::npos) << run.snaps[1].Row(19);
}

// Japanese typed into K through a real terminal arrives as UTF-8 and must become the same
// Shift-JIS condition the script mode types: the same rows, the same two dishes.
TEST_F(Conditions, JapaneseTypedInTheTerminal) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  std::setlocale(LC_CTYPE, "C.UTF-8");
  f_.WriteSjisLines("MIZORAN.CFG", {"FEP=ON"});
  Result script = Run(R"("K鶏" <SNAP> <RET> <SNAP>)");
  ASSERT_EQ(script.snaps.size(), 3u);
  std::filesystem::remove(f_.dir().File("fake-remote.log"));
  const Snapshot &typing = script.snaps[0], &set = script.snaps[1];

  Tmux tmux(f_.path(), "PATH=" + remote_.path());
  tmux.WaitFor(24, AsTerminalShows(set.rows[23]));
  tmux.Keys("K");
  tmux.Keys("-l 鶏");
  std::vector<std::string> seen = tmux.WaitFor(17, AsTerminalShows(typing.rows[16]));
  EXPECT_EQ(seen[16], AsTerminalShows(typing.rows[16]));
  tmux.Keys("Enter");
  seen = tmux.WaitFor(5, AsTerminalShows(set.rows[4]));  // the third dish leaves the list
  for (int r : {3, 4, 5, 17, 19})
    EXPECT_EQ(seen[static_cast<size_t>(r - 1)], AsTerminalShows(set.rows[static_cast<size_t>(r - 1)])) << "row " << r;
  EXPECT_TRUE(seen[15].ends_with(Count(2, 5))) << seen[15];
  EXPECT_EQ(remote_.Calls(), "-o\n-c\n");
}

}  // namespace
}  // namespace e2e
