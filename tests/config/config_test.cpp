#include "config/config.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "tui/sjis.h"

namespace config {
namespace {

using testing_support::TempDir;
using Lines = std::vector<std::string>;

// Settings as a table row writes them: defaults unless the row says otherwise.
struct Expect {
  std::string mizoran_file = "MIZORAN.MIZ";
  std::string shown_file = "MIZORAN.MIZ";
  std::string janru_file = "MIZORAN.JAN";
  std::string book_file = "MIZORAN.BOO";
  std::string zairyou_file = "MIZORAN.ZAI";
  std::string alarm = "", learn = "", display = "", fep = "";
};

// One text per settings value, so a failing row shows every field side by side.
std::string Show(const Expect& e) {
  return "mizoran=" + e.mizoran_file + " shown=" + e.shown_file + " janru=" + e.janru_file +
         " book=" + e.book_file + " zairyou=" + e.zairyou_file + " alarm=" + e.alarm +
         " learn=" + e.learn + " display=" + e.display + " fep=" + e.fep;
}
std::string Show(const Settings& s) {
  return Show(Expect{s.mizoran_file, s.shown_file, s.janru_file, s.book_file, s.zairyou_file,
                     s.alarm, s.learn, s.display, s.fep});
}

TEST(ConfigLinesTest, ReadAndWrittenBack) {
  struct Case {
    const char* name;
    Lines file;
    Expect read;
    Lines written;
  };
  const Case cases[] = {
      {"lower case, no spaces", {"alarm=off"}, {.alarm = "OFF"}, {"ALARM = OFF"}},
      {"switch without =", {"FEP"}, {.fep = "ON"}, {"FEP = ON"}},
      {"switch other value", {"FEP = YES"}, {.fep = "ON"}, {"FEP = ON"}},
      {"display lower case", {"DISPLAY = color"}, {.display = "COLOR"}, {"DISPLAY = COLOR"}},
      {"display unknown", {"DISPLAY = CGA"}, {.display = "MONO"}, {"DISPLAY = MONO"}},
      {"file name upper-cased, inner space kept",
       {"MIZORANFILE = my data.miz"},
       {.mizoran_file = "MY DATA.MIZ", .shown_file = "MY DATA.MIZ"},
       {"MIZORANFILE = MY DATA.MIZ"}},
      {"text before the key", {"X JANRUFILE = A.JAN"}, {.janru_file = "A.JAN"},
       {"JANRUFILE = A.JAN"}},
      {"spaces before ; make no comment", {"  ;alarm = off"}, {.alarm = "OFF"}, {"ALARM = OFF"}},
      {"comment ignored, kept as is but trimmed",
       {"; alarm = off  ", "; note  "},
       {},
       {"; alarm = off", "; note"}},
      {"no LEARN line adds none", {"ALARM = ON"}, {.alarm = "ON"}, {"ALARM = ON"}},
      {"no key: ignored, written upper-cased", {"  foo = 1 "}, {}, {"FOO = 1"}},
      {"empty lines pass", {"", "BOOKFILE = B.BOO", ""}, {.book_file = "B.BOO"},
       {"", "BOOKFILE = B.BOO", ""}},
      {"empty file name takes default", {"ZAIRYOUFILE ="}, {}, {"ZAIRYOUFILE = MIZORAN.ZAI"}},
      {"value after the first =", {"BOOKFILE = A=B.BOO"}, {.book_file = "A=B.BOO"},
       {"BOOKFILE = A=B.BOO"}},
      {"two keys: each reads, the later writes",
       {"MIZORANFILE = FEP.MIZ"},
       {.mizoran_file = "FEP.MIZ", .shown_file = "FEP.MIZ", .fep = "ON"},
       {"FEP = ON"}},
      // 0x82 0x61 is one character whose trail byte is 'a'; C3 BD C4 are half-width kana and
      // 95 5C is a character ending in a backslash.
      {"trail byte not upper-cased",
       {"BOOKFILE = \x82\x61.boo", "MIZORANFILE = \xC3\xBD\xC4\x95\x5C" "a.miz"},
       {.mizoran_file = "\xC3\xBD\xC4\x95\x5C" "A.MIZ",
        .shown_file = "\xC3\xBD\xC4\x95\x5C" "A.MIZ",
        .book_file = "\x82\x61.BOO"},
       {"BOOKFILE = \x82\x61.BOO", "MIZORANFILE = \xC3\xBD\xC4\x95\x5C" "A.MIZ"}},
      {"key letters starting on a trail byte are no key",
       {"\x82" "alarm = off", "\x82" "ALARM = OFF"},
       {},
       {"\x82" "aLARM = OFF", "\x82" "ALARM = OFF"}},
  };
  for (const Case& c : cases) {
    Settings s;
    ApplyLines(c.file, s);
    EXPECT_EQ(Show(s), Show(c.read)) << c.name;
    EXPECT_EQ(RewriteLines(c.file, s), c.written) << c.name;
  }
}

TEST(ConfigLinesTest, LineValue) {
  EXPECT_EQ(LineValue("KEY =  a b  "), "a b");
  EXPECT_EQ(LineValue("KEY = a = b"), "a = b");
  EXPECT_EQ(LineValue("KEY"), "");
  EXPECT_EQ(LineValue("KEY =   "), "");
}

TEST(ConfigLinesTest, WritingUsesCurrentSettingsAndTheDatabaseNameNotTheShownOne) {
  Settings s;
  ApplyLines({"mizoranfile = a.miz", "alarm = off"}, s);
  s.mizoran_file = "B.MIZ";
  s.alarm = "ON";
  EXPECT_EQ(s.shown_file, "A.MIZ");
  EXPECT_EQ(RewriteLines({"mizoranfile = a.miz", "alarm = off"}, s),
            (Lines{"MIZORANFILE = B.MIZ", "ALARM = ON"}));
}

const char kFresh[] =
    "MIZORANFILE = ARG.MIZ\r\nJANRUFILE = MIZORAN.JAN\r\nBOOKFILE = MIZORAN.BOO\r\n"
    "ZAIRYOUFILE = MIZORAN.ZAI\r\nALARM = OFF\r\nLEARN = OFF\r\nDISPLAY = COLOR\r\nFEP = OFF\r\n";

// The start-up path of a command-line argument on a first run: read, set the name, write,
// read again. Without a file the argument must still take effect.
TEST(ConfigFileTest, MissingFileGivesDefaultsAndWriteMakesFreshFile) {
  TempDir dir(true);
  Settings s;
  Read(s);
  EXPECT_EQ(Show(s), Show(Expect{}));

  s.mizoran_file = "ARG.MIZ";
  ASSERT_TRUE(Write(s).ok());
  EXPECT_EQ(dir.Read(kConfigFile), kFresh);
  EXPECT_FALSE(dir.Exists(kConfigTemp));

  Settings again;
  Read(again);
  EXPECT_EQ(Show(again), Show(Expect{.mizoran_file = "ARG.MIZ",
                                     .shown_file = "ARG.MIZ",
                                     .alarm = "OFF",
                                     .learn = "OFF",
                                     .display = "COLOR",
                                     .fep = "OFF"}));
}

TEST(ConfigFileTest, RewritesExistingFileWithCrLfAndRemovesTemporary) {
  TempDir dir(true);
  dir.Write(kConfigFile, "; mine\nalarm = off\n\nfeP\r\n");
  Settings s;
  Read(s);
  EXPECT_EQ(s.alarm, "OFF");
  EXPECT_EQ(s.fep, "ON");
  s.learn = "ON";  // the file has no LEARN line, so this is not kept
  ASSERT_TRUE(Write(s).ok());
  EXPECT_EQ(dir.Read(kConfigFile), "; mine\r\nALARM = OFF\r\n\r\nFEP = ON\r\n");
  EXPECT_FALSE(dir.Exists(kConfigTemp));
}

TEST(ConfigFileTest, FailedWriteReportsAndLeavesFileWhole) {
  TempDir dir(true);
  const std::string old = "ALARM = OFF\r\n; keep me\r\n";
  dir.Write(kConfigFile, old);
  std::filesystem::create_directory(kConfigTemp);

  Settings s;
  Read(s);
  s.alarm = "ON";
  store::Status st = Write(s);
  EXPECT_FALSE(st.ok());
  EXPECT_EQ(st.message(),
            tui::sjis::Sj(u8"MIZORAN.CFG を書き込めません(MIZORAN.CFB がフォルダです)"));
  EXPECT_EQ(dir.Read(kConfigFile), old);
}

}  // namespace
}  // namespace config
