// The file-name field of the prompt boxes (CSV import and export, the settings screen): a
// name longer than its twelve places scrolls within them, and blanks around it are no part
// of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "e2e/e2e.h"

namespace e2e {
namespace {

const std::string kExport = "<F4> \"C\" ";
const std::string kImport = "<F4> \"B\" ";

TEST(FilePrompt, AFortyByteNameScrollsAndWritesTheFileOfThatName) {
  Folder f;
  f.Dishes({MakeDish(1, "肉じゃが", "和食")});
  const std::string name = "weekly_dinner_plan_for_the_family_v2.csv";
  ASSERT_EQ(name.size(), 40u);
  Result run = f.Script(kExport + "<CLR> \"" + name + "\" <SNAP> <RET> <SNAP>");
  ASSERT_EQ(run.status, 0) << run.err;
  // The box keeps its size and place; the field shows the name's end with the cursor on the
  // place after it.
  const Snapshot& typing = run.snaps[0];
  EXPECT_EQ(typing.Row(10).substr(28), "█ mily_v2.csv         █") << typing.Row(10);
  EXPECT_NE(typing.header.find("cursor 10 42 shown"), std::string::npos) << typing.header;
  // A new file takes the upper-cased name, as every file the program makes.
  std::string upper = name;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(f.dir().Read(upper), Sjis("肉じゃが,和食,,0,0,0,,,,,,,,\r\n"));
  // Read back under the name typed in lower case.
  Result back = f.Script(kImport + "<CLR> \"" + name + "\" <RET> <ESC> <SNAP>");
  ASSERT_EQ(back.status, 0) << back.err;
  EXPECT_NE(back.snaps[0].Row(16).find("[   2/   2]"), std::string::npos) << back.snaps[0].Row(16);
}

TEST(FilePrompt, EditingKeysReachTheHiddenPartOfTheName) {
  Folder f;
  f.Dishes({MakeDish(1, "肉じゃが")});
  // Typed long, then the start mended after CTRL+K: an insert at the front pushes nothing
  // out, the end of the name stays.
  Result run = f.Script(kExport + "<CLR> \"plan_for_the_whole_week.csv\" <CTRL-K> \"P\" <SNAP> <RET>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.snaps[0].Row(10).substr(28), "█ Pplan_for_th        █") << run.snaps[0].Row(10);
  EXPECT_TRUE(f.dir().Exists("PPLAN_FOR_THE_WHOLE_WEEK.CSV"));
}

TEST(FilePrompt, BlanksBeforeAndAfterTheNameAreNoPartOfIt) {
  Folder f;
  f.Dishes({MakeDish(1, "肉じゃが")});
  Result run = f.Script(kExport + "<CLR> \"  x.csv  \" <RET>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(f.dir().Exists("X.CSV"));
  EXPECT_FALSE(f.dir().Exists("  X.CSV"));
}

// The shopping list is written through the export's prompt, and refuses the ledger's own
// files as it does: the ingredient list stays as it was.
TEST(FilePrompt, TheShoppingListIsNeverWrittenOverAMasterList) {
  Folder f;
  f.Dishes({MakeDish(1, "肉じゃが", "和食", "", 0, 0, 0, {"牛肉"})});
  f.WriteSjisLines("MIZORAN.ZAI", {"牛肉", "玉ねぎ"});
  const std::string list = f.dir().Read("MIZORAN.ZAI");
  Result run = f.Script("<SPACE> <UP> <F8> <RET> <CLR> \"MIZORAN.ZAI\" <RET> <SNAP> <RET> <SNAP> <ESC> <ESC>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.snaps[0].Row(24), std::string(16, ' ') + "[RET:確認] MIZORAN.ZAI は材料の一覧ファイルです.")
      << run.snaps[0].Row(24);
  // Asked again, with the name kept.
  EXPECT_NE(run.snaps[1].Row(10).find("█ MIZORAN.ZAI "), std::string::npos) << run.snaps[1].Row(10);
  EXPECT_EQ(f.dir().Read("MIZORAN.ZAI"), list);
}

// The file system takes 255 bytes of a name in UTF-8. A name that fits is written, also where
// the temporary file beside it would not fit whole; a longer one (85 kanji are 170 bytes
// typed, 255 on disk; 86 are one too many) is refused in the prompt. A write that fails keeps
// its reason on row 24 and shortens the name instead.
TEST(FilePrompt, LongNamesAreWrittenOrRefusedAndAFailureShowsItsReason) {
  Folder f;
  f.Dishes({MakeDish(1, "肉じゃが")});
  std::string kanji;
  for (int i = 0; i < 85; ++i) kanji += "献";
  const std::string ascii(251, 'a');
  for (const std::string& name : {ascii + ".CSV", kanji}) {
    Result run = f.Script(kExport + "<CLR> \"" + name + "\" <RET>");
    ASSERT_EQ(run.status, 0) << run.err;
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(f.dir().Read(upper), Sjis("肉じゃが,,,0,0,0,,,,,,,,\r\n")) << name.size();
  }

  Result refused = f.Script(kExport + "<CLR> \"" + kanji + "献\" <RET> <SNAP> <RET> <ESC>");
  ASSERT_EQ(refused.status, 0) << refused.err;
  EXPECT_NE(refused.snaps[0].Row(24).find("[RET:確認] 名前が長すぎます."), std::string::npos) << refused.snaps[0].Row(24);

  Result failed = f.Script(kExport + "<CLR> \"NOFOLDER/" + ascii + "\" <RET> <SNAP> <RET> <ESC>");
  ASSERT_EQ(failed.status, 0) << failed.err;
  const std::string row = failed.snaps[0].Row(24);
  EXPECT_TRUE(row.starts_with("[RET:確認] NOFOLDER/AAAAAAAAAA")) << row;
  EXPECT_TRUE(row.ends_with("A… を書き込めません(フォルダがありません)")) << row;
}

// The settings screen shows a long name cut to its twelve places, but edits it whole.
TEST(FilePrompt, TheSettingsScreenEditsALongNameWhole) {
  Folder f;
  f.dir().Write("MIZORAN.CFG", "JANRUFILE = LONG-GENRE-LIST.JAN\r\nBOOKFILE = MIZORAN.BOO\r\n");
  Result run = f.Script("<F4> \"D\" \"B\" <SNAP> \"NEW-\" <RET> <ESC> <ESC> <RET>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.snaps[0].Row(8).find("█ LONG-GENRE-L        █"), std::string::npos) << run.snaps[0].Row(8);
  EXPECT_EQ(f.dir().Read("MIZORAN.CFG"), "JANRUFILE = NEW-LONG-GENRE-LIST.JAN\r\nBOOKFILE = MIZORAN.BOO\r\n");
}

// "~/" is the home folder in the settings' prompts too, kept as the folder it stands for.
TEST(FilePrompt, TheSettingsScreenTakesTildeAsTheHomeFolder) {
  Folder f;
  f.dir().Write("MIZORAN.CFG", "JANRUFILE = MIZORAN.JAN\r\n");
  const char* saved = std::getenv("HOME");
  const std::string old_home = saved != nullptr ? saved : "";
  ::setenv("HOME", f.path().c_str(), 1);
  Result run = f.Script("<F4> \"D\" \"B\" <CLR> \"~/GENRE.JAN\" <RET> <ESC> <ESC> <RET>");
  if (saved != nullptr) {
    ::setenv("HOME", old_home.c_str(), 1);
  } else {
    ::unsetenv("HOME");
  }
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(f.dir().Read("MIZORAN.CFG"), "JANRUFILE = " + f.path() + "/GENRE.JAN\r\n");
}

}  // namespace
}  // namespace e2e
