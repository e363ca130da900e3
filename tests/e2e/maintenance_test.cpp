// The master maintenance screens of the F3 menu: the placeholder of an empty list, adding,
// changing and deleting, the full list, and what ESC leaves in the file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "e2e/e2e.h"

namespace e2e {
namespace {

std::string Lines(const std::vector<std::string>& sjis_lines) {
  std::string out;
  for (const auto& l : sjis_lines) out += l + "\r\n";
  return out;
}

TEST(Maintenance, NoFileShowsThePlaceholderAndEscLeavesNoFile) {
  Folder f;
  Result run = f.Script("<F3> <RET> <SNAP> <RET> <DEL> <SNAP> <ESC> <SNAP>");
  ASSERT_EQ(run.status, 0) << run.err;
  const Snapshot& s = run.snaps[0];
  EXPECT_EQ(s.Row(1), "                                  [ｼﾞｬﾝﾙ保守]");
  EXPECT_EQ(s.Row(3), "                [選択]    0/300");
  EXPECT_EQ(s.Row(4), "               █A│登録なし            █");
  EXPECT_EQ(s.Row(24), "                      ↑↓:移動 INS:登録 RET:修正 DEL:削除");
  // RET and DEL on the placeholder do nothing.
  EXPECT_EQ(run.snaps[1].rows, s.rows);
  EXPECT_FALSE(f.dir().Exists("MIZORAN.JAN"));
  // Back on the list screen under the menu bar.
  EXPECT_EQ(run.snaps[2].Row(1), " [menu]  F1:献立  F2:表示  F3:保守  F4:補助");
}

TEST(Maintenance, FirstEntryReplacesThePlaceholderAndIsSavedPadded) {
  Folder f;
  Result run = f.Script("<F3> <RET> <INS> <SNAP> \"和食\" <RET> <SNAP> <ESC>");
  ASSERT_EQ(run.status, 0) << run.err;
  // The input box: rows 9 to 11 from column 31, the field at row 10, column 33.
  EXPECT_EQ(run.snaps[0].Row(9), std::string(31, ' ') + "[入力]");
  EXPECT_EQ(run.snaps[0].Row(10).substr(30), "█" + std::string(22, ' ') + "█");
  EXPECT_EQ(run.snaps[0].header.substr(0, 26), "=== snap 1 cursor 10 33 sh");
  EXPECT_EQ(run.snaps[1].Row(3), "                [選択]    1/300");
  EXPECT_EQ(run.snaps[1].Row(4), "               █A│和食                █");
  EXPECT_EQ(f.dir().Read("MIZORAN.JAN"), Lines({Padded("和食", 20)}));
}

TEST(Maintenance, DeletingThreeOfFiveClosesTheGapAndReopensAtTheTop) {
  Folder f;
  f.WriteSjisLines("MIZORAN.JAN", {"和食", "洋食", "中華", "汁物", "和食"});
  Result run = f.Script("<F3> <RET> <DOWN> <DOWN> <DEL> <SNAP> <RET> <SNAP> <ESC>", {}, "2026-12-20 10:00:00", true);
  ASSERT_EQ(run.status, 0) << run.err;
  // The question names the entry on row 23, as the file holds it (this one unpadded).
  EXPECT_NE(run.snaps[0].Row(23).find("【中華】削除してもいいですか. RET:はい ESC:いいえ"),
            std::string::npos);
  EXPECT_EQ(run.snaps[1].Row(3), "                [選択]    4/300");
  EXPECT_EQ(run.snaps[1].Row(6), "               █C│汁物                █");
  EXPECT_EQ(run.snaps[1].colours[3].substr(2 * 18, 2), "ky");  // the cursor bar on entry 1
  // Lines never changed keep their bytes, without padding; duplicates stay.
  EXPECT_EQ(f.dir().Read("MIZORAN.JAN"), Lines({Sjis("和食"), Sjis("洋食"), Sjis("汁物"), Sjis("和食")}));
}

TEST(Maintenance, DeletingTheOnlyEntryDeletesTheFile) {
  Folder f;
  f.WriteSjisLines("MIZORAN.BOO", {"家庭料理の基本"});
  Result run = f.Script("<F3> <DOWN> <RET> <DEL> <RET> <SNAP> <ESC>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.snaps[0].Row(1), "                                   [ﾌﾞｯｸ保守]");
  EXPECT_EQ(run.snaps[0].Row(4), "               █A│登録なし                      █");
  EXPECT_FALSE(f.dir().Exists("MIZORAN.BOO"));
}

// A line shorter or longer than the entry width, or empty, is edited as a copy of the entry
// width: the book's box spans columns 31 to 64 and never more, and an entry left as it was
// keeps its bytes.
TEST(Maintenance, HandWrittenLinesAreEditedAsCopiesOfTheEntryWidth) {
  Folder f;
  const std::string long_line = Sjis("とても長い名前の料理の本ですが三十バイトを超えています");
  f.dir().Write("MIZORAN.BOO", long_line + "\r\n\r\n" + Sjis("短い") + "\r\n");
  Result run = f.Script("<F3> \"B\" <RET> <SNAP> <RET> <DOWN> <RET> <SNAP> \"x\" <RET> <ESC>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.snaps[0].Row(4), "               █A│とても長い名前の料理の本ですが█");
  EXPECT_EQ(run.snaps[0].Row(10).substr(30), "█ とても長い名前の料理の本ですが █");
  // The empty line gets a field of 30 places.
  EXPECT_EQ(run.snaps[1].Row(10).substr(30), "█                                █");
  EXPECT_EQ(f.dir().Read("MIZORAN.BOO"), long_line + "\r\n" + Padded("x", 30) + "\r\n" + Sjis("短い") + "\r\n");
}

TEST(Maintenance, FullListIgnoresInsButChangesAndDeletes) {
  Folder f;
  std::vector<std::string> genres;
  for (int i = 1; i <= 300; ++i) genres.push_back("G" + std::to_string(i));
  f.WriteSjisLines("MIZORAN.JAN", genres);
  Result run = f.Script("<F3> <RET> <SNAP> <INS> <SNAP> <RET> <CLR> \"G2\" <RET> <DOWN> <DEL> <RET> <SNAP> <ESC>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.snaps[0].Row(3), "                [選択]  300/300");
  EXPECT_EQ(run.snaps[1].rows, run.snaps[0].rows);
  EXPECT_EQ(run.snaps[2].Row(3), "                [選択]  299/300");
  // G1 became a second G2; the old G2 was deleted.
  genres[0] = "G2";
  genres.erase(genres.begin() + 1);
  std::string expected;
  for (size_t i = 0; i < genres.size(); ++i) expected += (i == 0 ? Padded("G2", 20) : Sjis(genres[i])) + "\r\n";
  EXPECT_EQ(f.dir().Read("MIZORAN.JAN"), expected);
}

TEST(Maintenance, BlanksOverANewEntryAddNothing) {
  Folder f;
  f.WriteSjisLines("MIZORAN.ZAI", {"豆腐"});
  Result run = f.Script("<F3> \"C\" <INS> \"  \" <RET> <INS> \"x\" <ESC> <SNAP> <ESC>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.snaps[0].Row(1), "                                   [材料保守]");
  EXPECT_EQ(run.snaps[0].Row(3), "                [選択]    1/1000");
  EXPECT_EQ(f.dir().Read("MIZORAN.ZAI"), Lines({Sjis("豆腐")}));
}

// A list file that cannot be read is not maintained: the reason is shown and the file (here a
// folder) is neither written nor deleted.
TEST(Maintenance, UnreadableListIsLeftAlone) {
  Folder f;
  ASSERT_EQ(::mkdir(f.dir().File("MIZORAN.JAN").c_str(), 0755), 0);
  Result run = f.Script("<F3> <RET> <SNAP> <RET> <SNAP>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.snaps[0].Row(24).find("[RET:確認] "), std::string::npos) << run.snaps[0].Row(24);
  EXPECT_NE(run.snaps[0].Row(24).find("MIZORAN.JAN"), std::string::npos) << run.snaps[0].Row(24);
  EXPECT_EQ(run.snaps[1].Row(1), " [menu]  F1:献立  F2:表示  F3:保守  F4:補助");
  struct stat st;
  EXPECT_TRUE(::stat(f.dir().File("MIZORAN.JAN").c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

// A configuration naming itself as a master list (in another case, as the file system finds
// it): maintenance emptied the list and deleted MIZORAN.CFG, registration wrote genres over
// it. Every command that would load the list says why it cannot, and the file stays whole.
TEST(Maintenance, AListThatIsTheConfigurationIsRefusedEverywhere) {
  Folder f;
  const std::string config = "JANRUFILE = mizoran.cfg\r\nALARM = OFF\r\n";
  f.dir().Write("MIZORAN.CFG", config);
  f.Dishes({MakeDish(1, "肉じゃが", "和食")});
  std::string form = "<INS> \"X\" <RET> \"洋食\" <RET>";
  for (int field = 3; field <= 13; ++field) form += " <RET>";
  Result run = f.Script("<F3> <RET> <SNAP> <RET> \"J\" <SNAP> <RET> " + form + " <SNAP> <RET> <ESC>");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.snaps.size(), 4u);
  for (int i = 0; i < 3; ++i)
    EXPECT_NE(run.snaps[static_cast<size_t>(i)].Row(24).find("[RET:確認] MIZORAN.CFG は環境設定ファイルです."),
              std::string::npos)
        << i << ": " << run.snaps[static_cast<size_t>(i)].Row(24);
  EXPECT_EQ(f.dir().Read("MIZORAN.CFG"), config);
  EXPECT_NE(run.Final().Row(4).find("X"), std::string::npos) << "the dish is saved all the same";
}

// Names in the configuration that would open another file than the one they show: a NUL ends
// the name early, a control byte or a lone lead byte names a file nobody can type. Each list
// says so and no file is made for it.
TEST(Maintenance, ListNamesThatWouldOpenAnotherFileAreRefused) {
  Folder f;
  using namespace std::string_literals;
  f.dir().Write("MIZORAN.CFG", "JANRUFILE = E\0F\r\nBOOKFILE = C\x01D\r\nZAIRYOUFILE = AB\x81\r\n"s);
  Result run = f.Script("<F3> \"A\" <SNAP> <RET> <F3> \"B\" <SNAP> <RET> \"Z\" <SNAP> <RET>");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.snaps.size(), 4u);
  for (int i = 0; i < 3; ++i)
    EXPECT_NE(run.snaps[static_cast<size_t>(i)].Row(24).find("は使えない名前です"), std::string::npos)
        << i << ": " << run.snaps[static_cast<size_t>(i)].Row(24);
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(f.path())) files.push_back(e.path().filename());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"MIZORAN.CFG", "MIZORAN.MIZ", "keys.txt"}));
}

}  // namespace
}  // namespace e2e
