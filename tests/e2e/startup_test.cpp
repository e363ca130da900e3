// Start-up, the exit question and the command line, driven through the script mode.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <iterator>

#include "e2e/e2e.h"

namespace e2e {
namespace {

const std::vector<std::string> kEmptyListScreen = {
    " [menu]  F1:献立  F2:表示  F3:保守  F4:補助",
    "  Num.         献立            ｼﾞｬﾝﾙ          ﾌﾞｯｸ        Page Tim ｶﾛﾘｰ  最終",
    "", "", "", "", "", "", "", "", "", "", "", "", "",
    "                   [Date:2026-12-20 10:00:00]  DataFile:MIZORAN.MIZ [   0/   0]",
    " [表示条件] 献立[                              ] ｼﾞｬﾝﾙ[                    ]",
    "            ﾌﾞｯｸ[                              ]  材料[                    ]",
    " 献立[                              ] ｼﾞｬﾝﾙ[                    ] 最終[      ]",
    " ﾌﾞｯｸ[                              ] ﾍﾟｰｼﾞ[    ] 時間[   ] ｶﾛﾘｰ[    ]",
    " 材料[                    ] [                    ] [                    ]",
    "     [                    ] [                    ] [                    ]",
    " 備考[                                                                      ]",
    "  [↑][↓]:選択  [ROLLUP][ROLLDOWN]:ﾍﾟｰｼﾞﾝｸﾞ [S+ROLLUP]:先頭 [S+ROLLDOWN]:最後",
    "                        『晩餐帳簿』 v1.00  for PC-9801",
};

void ExpectScreen(const Snapshot& s, const std::vector<std::string>& rows) {
  ASSERT_EQ(s.rows.size(), 25u);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(s.Row(r), rows[static_cast<size_t>(r - 1)]) << "row " << r;
}

TEST(StartUp, NewDatabaseShowsTheEmptyListScreen) {
  Folder f;
  Result run = f.Script("<SNAP>");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.snaps.size(), 2u);
  ExpectScreen(run.snaps[0], kEmptyListScreen);
  EXPECT_EQ(run.snaps[0].header, "=== snap 1 cursor 23 78 hidden beeps 0");
  EXPECT_EQ(run.Final().header.substr(0, 8), "=== end ");
  EXPECT_TRUE(f.dir().Exists("MIZORAN.MIZ"));
  // A used-up script ends at once: no exit command, so no configuration is written.
  EXPECT_FALSE(f.dir().Exists("MIZORAN.CFG"));
  EXPECT_FALSE(f.dir().Exists("MIZORAN.MIZ-journal"));
}

TEST(StartUp, ClockTicksWhileIdle) {
  Folder f;
  Result run = f.Script("<TICK 61> <SNAP>");
  EXPECT_EQ(run.snaps[0].Row(16),
            "                   [Date:2026-12-20 10:01:01]  DataFile:MIZORAN.MIZ [   0/   0]");
}

TEST(StartUp, ColoursOfTheFrameInColorAndMono) {
  struct Case {
    const char* display;
    const char* header_band;   // row 2, column 1
    const char* message_band;  // row 24, column 1
    const char* condition;     // row 17, column 1
  };
  for (const Case& c : {Case{"COLOR", "wb", "wg", "wc"}, Case{"MONO", "wb", "wb", "wb"}}) {
    Folder f;
    f.WriteSjisLines("MIZORAN.CFG", {std::string("DISPLAY = ") + c.display});
    Result run = f.Script("<SNAP>", {}, "2026-12-20 10:00:00", true);
    ASSERT_EQ(run.status, 0) << run.err;
    const Snapshot& s = run.snaps[0];
    EXPECT_EQ(s.colours[1].substr(0, 2), c.header_band) << c.display;
    EXPECT_EQ(s.colours[23].substr(0, 2), c.message_band) << c.display;
    EXPECT_EQ(s.colours[16].substr(0, 2), c.condition) << c.display;
    EXPECT_EQ(s.colours[24].substr(0, 2), "ky") << c.display;       // title: black on yellow
    EXPECT_EQ(s.colours[0].substr(2, 2), "kw") << c.display;        // "[menu]": black on white
    EXPECT_EQ(s.colours[2].substr(0, 2), "wk") << c.display;        // list rows on black
  }
}

TEST(ExitCommand, EscAtTheQuestionKeepsRunning) {
  Folder f;
  Result run = f.Script("<ESC> <SNAP> <ESC> <SNAP>");
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.snaps[0].Row(24), "                    終了してもいいですか. RET:はい ESC:いいえ");
  EXPECT_EQ(run.snaps[1].Row(24), kEmptyListScreen[23]);
  EXPECT_FALSE(f.dir().Exists("MIZORAN.CFG"));
}

TEST(ExitCommand, RetEndsWithAClearedScreenAndWritesTheConfiguration) {
  Folder f;
  Result run = f.Script("<ESC> <RET> <SNAP> <DOWN>");
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(run.snaps.size(), 1u);  // the program ended: no further snapshot is reached
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(run.Final().Row(r), "") << r;
  // No configuration existed: one line per key is made, switches as the settings show them.
  EXPECT_EQ(f.dir().Read("MIZORAN.CFG"),
            "MIZORANFILE = MIZORAN.MIZ\r\nJANRUFILE = MIZORAN.JAN\r\nBOOKFILE = MIZORAN.BOO\r\n"
            "ZAIRYOUFILE = MIZORAN.ZAI\r\nALARM = OFF\r\nLEARN = OFF\r\nDISPLAY = COLOR\r\nFEP = OFF\r\n");
  EXPECT_FALSE(f.dir().Exists("MIZORAN.CFB"));
}

TEST(ExitCommand, BeepsOnlyWithAlarmOn) {
  for (const auto& [alarm, beeps] : {std::pair{"ON", 1}, std::pair{"OFF", 0}}) {
    Folder f;
    f.WriteSjisLines("MIZORAN.CFG", {std::string("ALARM = ") + alarm});
    Result run = f.Script("<ESC> <SNAP> <ESC>");
    EXPECT_EQ(run.snaps[0].beeps(), beeps) << alarm;
  }
}

TEST(ExitCommand, AFailedConfigurationWriteIsShownAndTheOldFileStays) {
  Folder f;
  f.WriteSjisLines("MIZORAN.CFG", {"; mine", "ALARM = OFF"});
  const std::string before = f.dir().Read("MIZORAN.CFG");
  // A folder in the way of the temporary file makes the write fail.
  ASSERT_TRUE(std::filesystem::create_directory(f.dir().File("MIZORAN.CFB")));
  Result run = f.Script("<ESC> <RET> <SNAP> <RET>");
  // The settings were not saved: the run did not end well.
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.snaps[0].Row(24).find("[RET:確認] MIZORAN.CFG を書き込めません"), std::string::npos)
      << run.snaps[0].Row(24);
  // The screen is gone once the run ends: standard error names the file and the reason.
  EXPECT_NE(run.err.find("bansan: MIZORAN.CFG を書き込めません(MIZORAN.CFB がフォルダです)"), std::string::npos)
      << run.err;
  EXPECT_EQ(f.dir().Read("MIZORAN.CFG"), before);
}

// A configuration without write bits is left as it is at the exit, for root too, whom
// access() would let replace it; the run says so and ends with status 1.
TEST(ExitCommand, AWriteProtectedConfigurationIsKept) {
  Folder f;
  f.WriteSjisLines("MIZORAN.CFG", {"ALARM = OFF"});
  ASSERT_EQ(::chmod(f.dir().File("MIZORAN.CFG").c_str(), 0444), 0);
  Result run = f.Script("<ESC> <RET> <RET>");
  EXPECT_EQ(run.status, 1) << "euid " << ::geteuid();
  EXPECT_NE(run.err.find("bansan: MIZORAN.CFG を書き込めません(書き込みが許可されていません)"), std::string::npos)
      << run.err;
  EXPECT_EQ(f.dir().Read("MIZORAN.CFG"), "ALARM = OFF\r\n");
}

// A configuration shared through a symbolic link is written through it; the link stays.
TEST(ExitCommand, ALinkedConfigurationIsWrittenThroughItsLink) {
  Folder f;
  testing_support::TempDir shared;
  shared.Write("common.cfg", "alarm = off\r\n");
  std::filesystem::create_symlink(shared.File("common.cfg"), f.dir().File("MIZORAN.CFG"));
  Result run = f.Script("<ESC> <RET>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(std::filesystem::is_symlink(f.dir().File("MIZORAN.CFG")));
  EXPECT_EQ(shared.Read("common.cfg"), "ALARM = OFF\r\n");
}

// Without MIZORAN.CFG the first run writes what it used, so the second looks the same.
TEST(StartUp, TheFirstRunLooksAsTheSecond) {
  Folder f;
  Result first = f.Script("<SNAP> <ESC> <RET>", {}, "2026-12-20 10:00:00", true);
  ASSERT_EQ(first.status, 0) << first.err;
  ASSERT_TRUE(f.dir().Exists("MIZORAN.CFG"));
  Result second = f.Script("<SNAP>", {}, "2026-12-20 10:00:00", true);
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(first.snaps[0].rows, second.snaps[0].rows);
  EXPECT_EQ(first.snaps[0].colours, second.snaps[0].colours);
}

// What a killed run's writes left is removed at the next start; a file of the user's that
// only looks alike stays.
TEST(StartUp, RemovesStaleTemporaryFilesOnly) {
  Folder f;
  f.dir().Write(".MIZORAN.JAN.bansan-Ab3dE9", "half a list");
  f.dir().Write("MIZORAN.JAN.bansan-Ab3dE9", "the user's");
  f.dir().Write(".MIZORAN.JAN.bansan-notes", "the user's");
  Result run = f.Script("<SNAP>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(f.dir().Exists(".MIZORAN.JAN.bansan-Ab3dE9"));
  EXPECT_EQ(f.dir().Read("MIZORAN.JAN.bansan-Ab3dE9"), "the user's");
  EXPECT_EQ(f.dir().Read(".MIZORAN.JAN.bansan-notes"), "the user's");
}

TEST(StartUp, ArgumentNamesTheDatabaseNowAndLater) {
  Folder f;
  f.WriteSjisLines("MIZORAN.CFG", {"; kept", "MIZORANFILE = OTHER.MIZ", "DISPLAY = MONO"});
  Result run = f.Script("<SNAP>", {"DATA.MIZ"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.snaps[0].Row(16).find("DataFile:DATA.MIZ [   0/   0]"), std::string::npos);
  EXPECT_TRUE(f.dir().Exists("DATA.MIZ"));
  EXPECT_FALSE(f.dir().Exists("OTHER.MIZ"));
  EXPECT_EQ(f.dir().Read("MIZORAN.CFG"), "; kept\r\nMIZORANFILE = DATA.MIZ\r\nDISPLAY = MONO\r\n");
  // A later run without the argument opens the same file.
  Result again = f.Script("<SNAP>");
  EXPECT_NE(again.snaps[0].Row(16).find("DataFile:DATA.MIZ"), std::string::npos);
}

// The configuration's second read used to start from scratch, so an argument reached the
// database only through a MIZORANFILE line the file might not have.
TEST(StartUp, TheArgumentOpensAlsoWhenTheConfigurationHasNoDatabaseLine) {
  Folder f;
  f.WriteSjisLines("MIZORAN.CFG", {"ALARM = OFF"});
  f.Dishes({MakeDish(1, "肉じゃが")}, "MYDATA.MIZ");
  Result run = f.Script("<SNAP> <ESC> <RET>", {"MYDATA.MIZ"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.snaps[0].Row(16).find("DataFile:MYDATA.MIZ [   1/   1]"), std::string::npos)
      << run.snaps[0].Row(16);
  EXPECT_FALSE(f.dir().Exists("MIZORAN.MIZ"));
  EXPECT_EQ(f.dir().Read("MIZORAN.CFG"), "ALARM = OFF\r\nMIZORANFILE = MYDATA.MIZ\r\n");
  Result again = f.Script("<SNAP>");
  EXPECT_NE(again.snaps[0].Row(16).find("DataFile:MYDATA.MIZ [   1/   1]"), std::string::npos);
}

// A file name is the value of its line: ALARM in MYALARM.MIZ is no ALARM line, neither when
// the line is read nor when it is written back at exit.
TEST(StartUp, AFileNameHoldingAKeyWordKeepsItsLineAndSetsNoSwitch) {
  for (const std::string name : {"MYALARM.MIZ", "FEP.MIZ", "DISPLAY.MIZ"}) {
    SCOPED_TRACE(name);
    Folder f;
    f.WriteSjisLines("MIZORAN.CFG",
                     {"ALARM = OFF", "FEP = OFF", "DISPLAY = COLOR", "MIZORANFILE = OLD.MIZ"});
    Result run = f.Script("<ESC> <SNAP> <RET>", {name}, "2026-12-20 10:00:00", true);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.snaps[0].beeps(), 0);
    EXPECT_EQ(run.snaps[0].colours[1].substr(0, 2), "wb");  // the COLOR header band
    EXPECT_EQ(f.dir().Read("MIZORAN.CFG"),
              "ALARM = OFF\r\nFEP = OFF\r\nDISPLAY = COLOR\r\nMIZORANFILE = " + name + "\r\n");
  }
}

// The names are upper-cased as on the original, whose file system ignored case; so is the
// lookup, and an existing file in lower case is opened instead of a new empty one.
TEST(StartUp, AnExistingFileIsFoundWhateverTheCaseOfItsName) {
  Folder f;
  f.Dishes({MakeDish(1, "肉じゃが"), MakeDish(2, "親子丼")}, "dishes.miz");
  Result run = f.Script("<SNAP>", {"dishes.miz"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.snaps[0].Row(16).find("DataFile:DISHES.MIZ [   2/   2]"), std::string::npos)
      << run.snaps[0].Row(16);
  EXPECT_FALSE(f.dir().Exists("DISHES.MIZ"));

  Folder g;
  g.Dishes({MakeDish(1, "肉じゃが")}, "my data.miz");
  g.WriteSjisLines("MIZORAN.CFG", {"MIZORANFILE = my data.miz"});
  Result by_configuration = g.Script("<SNAP>");
  EXPECT_NE(by_configuration.snaps[0].Row(16).find("DataFile:MY DATA.MIZ [   1/   1]"),
            std::string::npos);
  EXPECT_FALSE(g.dir().Exists("MY DATA.MIZ"));
}

// MIZORAN.CFG was taken as missing, so the run opened an empty default database and the exit
// replaced the file. Now the user is told, the run goes on with the defaults, and the file
// stays as it is.
TEST(StartUp, AConfigurationThatIsAFolderIsReportedAndLeftAlone) {
  Folder f;
  ASSERT_TRUE(std::filesystem::create_directory(f.dir().File("MIZORAN.CFG")));
  Result run = f.Script("<SNAP> <RET> <SNAP> <ESC> <RET>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.snaps[0].Row(24),
            "    [RET:確認] MIZORAN.CFG を読めません(フォルダです) 既定の設定で続けます.");
  EXPECT_NE(run.snaps[1].Row(16).find("DataFile:MIZORAN.MIZ"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(f.dir().File("MIZORAN.CFG")));
  EXPECT_FALSE(f.dir().Exists("MIZORAN.CFB"));
}

// A name that cannot be opened (not a database, a folder, a FIFO) ends the run with a message
// that says what is wrong, and the configuration is left as it was: the name does not stick.
TEST(StartUp, ARefusedDatabaseNameSaysWhyAndDoesNotStick) {
  struct Case {
    const char* name;
    void (*make)(Folder&);
    const char* reason;
  };
  const Case cases[] = {
      {"NOTES.TXT", [](Folder& f) { f.dir().Write("NOTES.TXT", "my notes\n"); },
       "献立データベースではありません"},
      {"DISHES", [](Folder& f) { std::filesystem::create_directory(f.dir().File("DISHES")); },
       "フォルダです"},
      {"PIPE.MIZ", [](Folder& f) { ASSERT_EQ(mkfifo(f.dir().File("PIPE.MIZ").c_str(), 0644), 0); },
       "通常のファイルではありません"},
      // Not made yet, it would become a database that the first save of the genres replaces.
      {"MIZORAN.JAN", [](Folder&) {}, "JANRUFILE の一覧ファイルと同じファイルです"},
  };
  for (const Case& c : cases) {
    for (const bool has_configuration : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (has_configuration ? " with" : " without"));
      Folder f;
      if (has_configuration) f.WriteSjisLines("MIZORAN.CFG", {"; mine", "MIZORANFILE = GOOD.MIZ"});
      c.make(f);
      Result run = f.Script("<SNAP>", {c.name});
      EXPECT_EQ(run.status, 1);
      EXPECT_NE(run.err.find(std::string("bansan: ") + c.name + ": " + c.reason), std::string::npos)
          << run.err;
      if (has_configuration) {
        EXPECT_EQ(f.dir().Read("MIZORAN.CFG"), "; mine\r\nMIZORANFILE = GOOD.MIZ\r\n");
      } else {
        EXPECT_FALSE(f.dir().Exists("MIZORAN.CFG"));
      }
      EXPECT_FALSE(f.dir().Exists("GOOD.MIZ"));
      EXPECT_FALSE(f.dir().Exists("MIZORAN.JAN"));
    }
  }
}

// A control byte or a byte that is no Shift-JIS character would open another file than the
// status line shows, and a line end in the argument would add a line to the configuration.
TEST(StartUp, NamesWithControlBytesOrBrokenShiftJisAreRefused) {
  for (const std::string argument : {"A.MIZ\nALARM = ON", "A\x01.MIZ"}) {
    Folder f;
    f.WriteSjisLines("MIZORAN.CFG", {"ALARM = OFF"});
    Result run = f.Script("<SNAP>", {argument});
    EXPECT_EQ(run.status, 2) << argument;
    EXPECT_NE(run.err.find("は使えない名前です(制御文字があります)"), std::string::npos) << run.err;
    EXPECT_EQ(f.dir().Read("MIZORAN.CFG"), "ALARM = OFF\r\n");
    EXPECT_FALSE(f.dir().Exists("A.MIZ"));
  }
  for (const std::string& line : {std::string("MIZORANFILE = A\0B.MIZ", 22), std::string("MIZORANFILE = A\x1b.MIZ"),
                                 std::string("MIZORANFILE = A.MIZ\x96")}) {
    Folder f;
    f.dir().Write("MIZORAN.CFG", line + "\r\n");
    Result run = f.Script("<SNAP>");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("bansan: MIZORAN.CFG: A"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("は使えない名前です"), std::string::npos) << run.err;
    EXPECT_EQ(f.dir().Read("MIZORAN.CFG"), line + "\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.path()), {}), 2) << "a file was made";
  }
}

TEST(StartUp, ShowsTheDishCountsOfAnExistingDatabase) {
  Folder f;
  f.Dishes({MakeDish(1, "肉じゃが", "和食"), MakeDish(2, "親子丼", "和食")});
  Result run = f.Script("<SNAP>");
  EXPECT_NE(run.snaps[0].Row(16).find("[   2/   2]"), std::string::npos);
}

TEST(StartUp, RefusesAFileThatIsNotADishDatabase) {
  for (const std::string& contents : {std::string("just text\n"), std::string()}) {
    Folder f;
    f.dir().Write("MIZORAN.MIZ", contents);
    Result run = f.Script("<SNAP>");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("bansan: MIZORAN.MIZ: "), std::string::npos) << run.err;
    EXPECT_EQ(f.dir().Read("MIZORAN.MIZ"), contents);
    EXPECT_FALSE(f.dir().Exists("MIZORAN.MIZ-journal"));
  }
}

TEST(StartUp, UnlistedKeysDoNothing) {
  Folder f;
  f.Dishes({MakeDish(1, "肉じゃが")});
  Result run = f.Script("<SNAP> \"A\" \"x\" <F10> <TAB> <SNAP>");
  EXPECT_EQ(run.status, 0);
  ASSERT_EQ(run.snaps.size(), 3u);  // both snapshots and the final one: nothing ended the run
  EXPECT_NE(run.snaps[0].Row(3).find("肉じゃが"), std::string::npos) << "the list screen is up";
  EXPECT_EQ(run.snaps[0].rows, run.snaps[1].rows);
  EXPECT_EQ(run.snaps[1].beeps(), 0);
}

TEST(ScriptMode, FaultsInTheScriptAreReportedBeforeAnythingRuns) {
  struct Case {
    const char* script;
    const char* message;
  };
  for (const Case& c : {Case{"<DOWN>\n<NOPE>", "line 2: unknown token <NOPE>"},
                        Case{"# comment\n\n\"open", "line 3: unclosed quote"},
                        Case{"\"😀\"", "line 1: a character with no Shift-JIS form"},
                        Case{"<TICK x>", "line 1: <TICK n> needs one number"}}) {
    Folder f;
    Result run = f.Script(c.script);
    EXPECT_EQ(run.status, 2) << c.script;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
    EXPECT_FALSE(f.dir().Exists("MIZORAN.MIZ")) << "nothing may run";
  }
}

}  // namespace
}  // namespace e2e
