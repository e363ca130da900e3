// The settings screen of the F4 menu: file names in a prompt box, the four switches, what
// reaches the configuration at exit, and the names it refuses.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "e2e/e2e.h"

namespace e2e {
namespace {

const char* const kConfig =
    "MIZORANFILE = MIZORAN.MIZ\r\nJANRUFILE = MIZORAN.JAN\r\nBOOKFILE = MIZORAN.BOO\r\n"
    "ZAIRYOUFILE = MIZORAN.ZAI\r\nALARM = OFF\r\nLEARN = OFF\r\nDISPLAY = MONO\r\nFEP = OFF\r\n";

// Opens the settings screen, then the keys; leaves it, takes a last snapshot of the list screen
// and exits, writing the configuration.
std::string Settings(const std::string& keys) {
  return "<F4> \"D\" " + keys + " <ESC> <SNAP> <ESC> <RET>";
}

// Row of the settings list that shows item i (A to H on rows 4 to 11).
std::string Item(const Snapshot& s, int i) { return s.Row(3 + i); }

TEST(Settings, EscLeavesEverySettingAsItWas) {
  Folder f;
  f.dir().Write("MIZORAN.CFG", kConfig);
  Result run = f.Script("<F4> \"D\" <SNAP> \"A\" <ESC> \"E\" <ESC> <ESC> <SNAP> <ESC> <RET>");
  ASSERT_EQ(run.status, 0) << run.err;
  const Snapshot& s = run.snaps[0];
  EXPECT_EQ(s.Row(1), "                                   [環境設定]");
  EXPECT_EQ(s.Row(3), "                  設定項目選択（＊印は次回起動時から有効）");
  EXPECT_EQ(Item(s, 1), "                 █A│＊献立ﾃﾞｰﾀﾌｧｲﾙ         MIZORAN.MIZ          █");
  EXPECT_EQ(Item(s, 5), "                 █E│  警告音設定           OFF   :鳴らさない    █");
  EXPECT_EQ(Item(s, 7), "                 █G│  ディスプレイの設定   MONO  :モノクロ      █");
  EXPECT_EQ(s.Row(24), " 献立データファイル名を設定します.");
  EXPECT_EQ(run.snaps[1].Row(1), " [menu]  F1:献立  F2:表示  F3:保守  F4:補助");
  EXPECT_EQ(f.dir().Read("MIZORAN.CFG"), kConfig);
}

TEST(Settings, ChangesShowAtOnceAndReachTheConfigurationAtExit) {
  Folder f;
  f.dir().Write("MIZORAN.CFG", kConfig);
  Result run = f.Script(Settings(
      "\"B\" <CLR> \"genre.jan  \" <RET> \"A\" <CLR> \"NEXT.MIZ\" <RET> "
      "\"E\" <RET> \"F\" <SPACE> \"H\" <DOWN> <DOWN> <RET> <SNAP>"));
  ASSERT_EQ(run.status, 0) << run.err;
  const Snapshot& s = run.snaps[0];
  // Trailing blanks dropped, the case as typed.
  EXPECT_EQ(Item(s, 2), "                 █B│  ｼﾞｬﾝﾙﾃﾞｰﾀﾌｧｲﾙ名      genre.jan            █");
  EXPECT_EQ(Item(s, 1), "                 █A│＊献立ﾃﾞｰﾀﾌｧｲﾙ         NEXT.MIZ             █");
  EXPECT_EQ(Item(s, 5), "                 █E│  警告音設定           ON    :鳴らす        █");
  EXPECT_EQ(Item(s, 6), "                 █F│  選択学習機能         ON    :行なう        █");
  EXPECT_EQ(Item(s, 8), "                 █H│  日本語ＦＥＰ自動起動 ON    :起動する      █");
  // The dish file in use stays on the status line until the next start.
  EXPECT_NE(run.snaps[1].Row(16).find("DataFile:MIZORAN.MIZ "), std::string::npos);
  EXPECT_EQ(f.dir().Read("MIZORAN.CFG"),
            "MIZORANFILE = NEXT.MIZ\r\nJANRUFILE = genre.jan\r\nBOOKFILE = MIZORAN.BOO\r\n"
            "ZAIRYOUFILE = MIZORAN.ZAI\r\nALARM = ON\r\nLEARN = ON\r\nDISPLAY = MONO\r\nFEP = ON\r\n");
}

// A setting changed here whose key has no line in the file gets one at the exit, at the end
// in key order; keys left alone still get none.
TEST(Settings, AChangedSettingGetsTheLineTheFileLacks) {
  Folder f;
  f.dir().Write("MIZORAN.CFG", "; mine\r\nALARM = OFF\r\n");
  Result run = f.Script(Settings("\"F\" <RET> \"C\" <CLR> \"BOOKS.BOO\" <RET>"));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(f.dir().Read("MIZORAN.CFG"), "; mine\r\nALARM = OFF\r\nBOOKFILE = BOOKS.BOO\r\nLEARN = ON\r\n");
}

TEST(Settings, FileNamePromptShowsTwelvePlacesAndKeepsALongNameOnRet) {
  Folder f;
  f.dir().Write("MIZORAN.CFG", "JANRUFILE = LONG-GENRE-LIST.JAN\r\nBOOKFILE = MIZORAN.BOO\r\n");
  Result run = f.Script(Settings("\"B\" <SNAP> <RET> \"C\" \"    \" <CLR> \"   \" <RET>"));
  ASSERT_EQ(run.status, 0) << run.err;
  // The prompt box at row 8, column 50: the name cut to the 12 places of its field.
  EXPECT_EQ(run.snaps[0].Row(7).substr(run.snaps[0].Row(7).find("ｼﾞｬﾝﾙ")), "ｼﾞｬﾝﾙﾃﾞｰﾀﾌｧｲﾙ名");
  EXPECT_NE(run.snaps[0].Row(8).find("█ LONG-GENRE-L        █"), std::string::npos);
  // RET without an edit keeps the whole name; a name of blanks is taken as ESC.
  EXPECT_EQ(f.dir().Read("MIZORAN.CFG"), "JANRUFILE = LONG-GENRE-LIST.JAN\r\nBOOKFILE = MIZORAN.BOO\r\n");
}

TEST(Settings, NamesThatCannotBeASettingAreRefused) {
  struct Case {
    const char* name;     // keys typed into the item's prompt after CLR
    const char* message;  // on row 24 while it waits for RET
    const char* item = "\"B\"";  // the genre file unless told
    const char* before = "";  // settings changed first
  };
  const Case cases[] = {
      {"\"FOLDER\"", "FOLDER はファイルではありません."},
      {"\"LINK.JAN\"", "LINK.JAN は使用中の献立データファイルです."},
      {"\"MIZORAN.CFG\"", "MIZORAN.CFG は環境設定ファイルです."},
      {"\"MIZORAN.CFB\"", "MIZORAN.CFB は環境設定ファイルです."},  // not there yet
      // Names are found ignoring case, as the file code finds them.
      {"\"link.jan\"", "link.jan は使用中の献立データファイルです."},
      {"\"Mizoran.Cfg\"", "Mizoran.Cfg は環境設定ファイルです."},
      {"\"mizoran.cfb\"", "mizoran.cfb は環境設定ファイルです."},
      // A dish file that is a master list would be refused by the next start, for good.
      {"\"mizoran.jan\"", "mizoran.jan はジャンルデータファイルです.", "\"A\""},
      {"\"MIZORAN.ZAI\"", "MIZORAN.ZAI は材料データファイルです.", "\"A\""},
      {"\"next.miz\"", "next.miz は次回起動時の献立データファイルです.", "\"B\"",
       "\"A\" <CLR> \"NEXT.MIZ\" <RET> "},
      // Every later start would refuse it: the message the command line gives.
      {"\"NOTES.TXT\"", "NOTES.TXT: 献立データベースではありません", "\"A\""},
  };
  for (const Case& c : cases) {
    Folder f;
    f.dir().Write("MIZORAN.CFG", kConfig);
    f.Dishes({MakeDish(1, "肉じゃが")});
    ASSERT_EQ(::mkdir(f.dir().File("FOLDER").c_str(), 0755), 0);
    ASSERT_EQ(::link(f.dir().File("MIZORAN.MIZ").c_str(), f.dir().File("LINK.JAN").c_str()), 0);
    f.dir().Write("NOTES.TXT", "not a ledger\r\n");
    Result run = f.Script(Settings(std::string(c.before) + c.item + " <CLR> " + c.name + " <RET> <SNAP> <RET>"));
    ASSERT_EQ(run.status, 0) << c.name << run.err;
    EXPECT_NE(run.snaps[0].Row(24).find(std::string("[RET:確認] ") + c.message), std::string::npos)
        << c.name << ": " << run.snaps[0].Row(24);
    EXPECT_NE(f.dir().Read("MIZORAN.CFG").find("JANRUFILE = MIZORAN.JAN\r\n"), std::string::npos) << c.name;
    if (std::string(c.item) == "\"A\"") {
      EXPECT_NE(f.dir().Read("MIZORAN.CFG").find("MIZORANFILE = MIZORAN.MIZ\r\n"), std::string::npos) << c.name;
    }
    EXPECT_EQ(f.dir().Read("LINK.JAN").substr(0, 6), "SQLite") << c.name;
  }
}

TEST(Settings, ColorChosenOnAMonoScreenRecoloursAtOnce) {
  Folder f;
  f.dir().Write("MIZORAN.CFG", kConfig);
  Result run = f.Script("<F4> \"D\" <SNAP> \"G\" <DOWN> <RET> <SNAP> <ESC> <SNAP>", {},
                        "2026-12-20 10:00:00", true);
  ASSERT_EQ(run.status, 0) << run.err;
  // The frame's side (column 18) takes the accent colour: cyan in MONO, green in COLOR; the
  // help band of row 24 is blue in MONO and green in COLOR.
  EXPECT_EQ(run.snaps[0].colours[3].substr(2 * 17, 2), "cc");
  EXPECT_EQ(run.snaps[1].colours[3].substr(2 * 17, 2), "gg");
  EXPECT_EQ(Item(run.snaps[1], 7), "                 █G│  ディスプレイの設定   COLOR :カラー        █");
  EXPECT_EQ(run.snaps[2].colours[23].substr(0, 2), "wg");
}

TEST(Settings, EmptyDisplayShowsColorAndChoicesOpenOnTheirFirstOption) {
  Folder f;
  f.dir().Write("MIZORAN.CFG", "ALARM = ON\r\n");
  Result run = f.Script("<F4> \"D\" <SNAP> \"E\" <SNAP>", {}, "2026-12-20 10:00:00", true);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Item(run.snaps[0], 7), "                 █G│  ディスプレイの設定   COLOR :カラー        █");
  // The choice of two at row 7, its options ending at column 70, the cursor on option 1.
  const std::string row8 = run.snaps[1].Row(8);
  EXPECT_EQ(row8.substr(row8.rfind("█　ON")), "█　ON  : 鳴らす　　　█");
  EXPECT_EQ(run.snaps[1].colours[7].substr(2 * 51, 2), "ky");
}

}  // namespace
}  // namespace e2e
