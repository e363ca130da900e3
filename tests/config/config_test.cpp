#include "config/config.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "text/sjis.h"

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
      // A key is looked for before the first "=" only: a file name holding a key word names
      // no key, neither when reading nor when writing.
      {"key words in a value",
       {"MIZORANFILE = MYALARM.MIZ", "janrufile = fep.jan", "BOOKFILE = DISPLAY.BOO",
        "ZAIRYOUFILE = LEARN=ALARM.ZAI"},
       {.mizoran_file = "MYALARM.MIZ", .shown_file = "MYALARM.MIZ", .janru_file = "FEP.JAN",
        .book_file = "DISPLAY.BOO", .zairyou_file = "LEARN=ALARM.ZAI"},
       {"MIZORANFILE = MYALARM.MIZ", "JANRUFILE = FEP.JAN", "BOOKFILE = DISPLAY.BOO",
        "ZAIRYOUFILE = LEARN=ALARM.ZAI"}},
      {"two keys before =: each reads, the later writes",
       {"MIZORANFILE FEP = X.MIZ"},
       {.mizoran_file = "X.MIZ", .shown_file = "X.MIZ", .fep = "ON"},
       {"FEP = ON"}},
      {"a key after = on a line of no key", {"NOTE = ALARM"}, {}, {"NOTE = ALARM"}},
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

// A key set in this run (the command line's name, a setting chosen on the settings screen)
// gets its line when the file has none; a key only read keeps the file as it was.
TEST(ConfigLinesTest, AKeySetInTheRunGetsItsLineWhenTheFileHasNone) {
  Settings s;
  ApplyLines({"ALARM = OFF"}, s);
  s.mizoran_file = "ARG.MIZ";
  s.learn = "ON";
  s.display = "MONO";
  const struct {
    const char* name;
    Lines file;
    unsigned set;
    Lines written;
  } cases[] = {
      {"database", {"ALARM = OFF"}, KeyBit(0), {"ALARM = OFF", "MIZORANFILE = ARG.MIZ"}},
      {"line already there", {"x mizoranfile = a"}, KeyBit(0), {"MIZORANFILE = ARG.MIZ"}},
      {"nothing set", {"ALARM = OFF"}, 0, {"ALARM = OFF"}},
      {"switches in key order", {"ALARM = OFF"}, KeyBit(6) | KeyBit(5) | KeyBit(4),
       {"ALARM = OFF", "LEARN = ON", "DISPLAY = MONO"}},
  };
  for (const auto& c : cases) {
    s.set_keys = c.set;
    EXPECT_EQ(RewriteLines(c.file, s), c.written) << c.name;
  }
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
  // The first run shows the colours its file will hold, so the second looks the same.
  EXPECT_EQ(Show(s), Show(Expect{.display = "COLOR"}));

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

// Each way MIZORAN.CFG can be there and yet not be read: the defaults, a message naming the
// file, and no write over it. None of them may block (a FIFO without a writer) or fill the
// memory (a device that never ends).
TEST(ConfigFileTest, AFileThatCannotBeReadGivesDefaultsAndAMessageAndIsNotReplaced) {
  struct Case {
    const char* name;
    void (*make)();
    const char8_t* reason;
  };
  const Case cases[] = {
      {"folder", [] { std::filesystem::create_directory(kConfigFile); }, u8"フォルダです"},
      {"fifo", [] { ASSERT_EQ(mkfifo(kConfigFile, 0644), 0); }, u8"特殊なファイルです"},
      {"link to /dev/zero", [] { std::filesystem::create_symlink("/dev/zero", kConfigFile); },
       u8"特殊なファイルです"},
      {"larger than any configuration",
       [] {
         std::ofstream(kConfigFile, std::ios::binary)
             << "ALARM = OFF\r\n" << std::string(kMaxConfigBytes, ';');
       },
       u8"大きすぎます"},
      {"no read permission",
       [] {
         std::ofstream(kConfigFile, std::ios::binary) << "ALARM = OFF\r\n";
         std::filesystem::permissions(kConfigFile, std::filesystem::perms::none);
       },
       u8"読む許可がありません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir(true);
    c.make();
    if (std::string(c.name) == "no read permission" && geteuid() == 0) continue;  // root reads all
    Settings s;
    s.alarm = "stale";
    store::Status read = Read(s);
    ASSERT_FALSE(read.ok());
    const std::string& reason = text::sjis::Sj(c.reason);
    EXPECT_EQ(read.message(), text::sjis::Sj(u8"MIZORAN.CFG を読めません(") + reason +
                                  text::sjis::Sj(u8") 既定の設定で続けます."));
    EXPECT_EQ(s.mizoran_file, "MIZORAN.MIZ");
    EXPECT_FALSE(Write(s).ok());
    EXPECT_FALSE(dir.Exists(kConfigTemp));
  }
}

// Only the exact upper-case name would be found on a case-sensitive file system; the program
// finds the configuration as the original's file system did and writes it back there.
TEST(ConfigFileTest, TheFileIsFoundIgnoringCaseAndReplacedUnderItsOwnName) {
  TempDir dir(true);
  dir.Write("mizoran.cfg", "ALARM = OFF\r\n");
  Settings s;
  ASSERT_TRUE(Read(s).ok());
  EXPECT_EQ(s.alarm, "OFF");
  s.alarm = "ON";
  ASSERT_TRUE(Write(s).ok());
  EXPECT_EQ(dir.Read("mizoran.cfg"), "ALARM = ON\r\n");
  EXPECT_FALSE(dir.Exists(kConfigFile));
}

// MIZORAN.CFB planted as a link: the write removes the link and makes its own file, so the
// file the link points to is never written. The configuration keeps its mode.
TEST(ConfigFileTest, APlantedTemporaryLinkIsNeverWrittenThroughAndTheModeIsKept) {
  for (const bool hard : {false, true}) {
    SCOPED_TRACE(hard ? "hard link" : "symbolic link");
    TempDir outside;
    outside.Write("victim", "precious\r\n");
    TempDir dir(true);
    dir.Write(kConfigFile, "ALARM = OFF\r\n");
    std::filesystem::permissions(kConfigFile, std::filesystem::perms::owner_read |
                                                  std::filesystem::perms::owner_write);
    if (hard) {
      std::filesystem::create_hard_link(outside.File("victim"), kConfigTemp);
    } else {
      std::filesystem::create_symlink(outside.File("victim"), kConfigTemp);
    }
    Settings s;
    ASSERT_TRUE(Read(s).ok());
    s.alarm = "ON";
    ASSERT_TRUE(Write(s).ok());
    EXPECT_EQ(outside.Read("victim"), "precious\r\n");
    EXPECT_EQ(dir.Read(kConfigFile), "ALARM = ON\r\n");
    EXPECT_FALSE(dir.Exists(kConfigTemp));
    EXPECT_EQ(std::filesystem::status(kConfigFile).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  }
}

TEST(ConfigFileTest, TheConfigurationAndItsTemporaryAreKnownByNameAndByFile) {
  TempDir dir(true);
  dir.Write(kConfigFile, "ALARM = OFF\r\n");
  dir.Write("DATA.MIZ", "");
  std::filesystem::create_directory("sub");
  std::filesystem::create_hard_link(kConfigFile, "sub/SAME.MIZ");
  std::filesystem::create_symlink("../DATA.MIZ", "sub/LINK.MIZ");
  const std::string here = std::filesystem::current_path().string();
  struct Case {
    std::string path;
    bool is_configuration;
  };
  const Case cases[] = {
      {"MIZORAN.CFG", true},        {"mizoran.cfg", true},       {"MIZORAN.CFB", true},
      {"Mizoran.Cfb", true},        {"./MIZORAN.CFB", true},     {here + "/mizoran.cfb", true},
      {"sub/SAME.MIZ", true},       {"sub/MIZORAN.CFB", false},  {"DATA.MIZ", false},
      {"sub/LINK.MIZ", false},      {"MIZORAN.CFG.MIZ", false},  {"MIZORAN.MIZ", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsConfigurationFile(c.path), c.is_configuration) << c.path;
}

// Files from other editors: an end-of-file byte, CR-only line ends, no bytes at all.
TEST(ConfigFileTest, FilesOfOtherEditorsKeepTheirLines) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string alarm_read;
    std::string written;  // after setting ALARM to ON
  };
  const Case cases[] = {
      {"end-of-file byte", "ALARM = OFF\r\n\x1A", "OFF", "ALARM = ON\r\n"},
      {"text after the end-of-file byte", "ALARM = OFF\x1A\r\nFEP = ON\r\n", "OFF", "ALARM = ON\r\n"},
      {"CR only", "; mine\rALARM = OFF\rFEP = OFF\r", "OFF", "; mine\r\nALARM = ON\r\nFEP = OFF\r\n"},
      {"no final line end", "FEP = OFF\r\nALARM = OFF", "OFF", "FEP = OFF\r\nALARM = ON\r\n"},
      {"empty file", "", "",
       "MIZORANFILE = MIZORAN.MIZ\r\nJANRUFILE = MIZORAN.JAN\r\nBOOKFILE = MIZORAN.BOO\r\n"
       "ZAIRYOUFILE = MIZORAN.ZAI\r\nALARM = ON\r\nLEARN = OFF\r\nDISPLAY = COLOR\r\nFEP = OFF\r\n"},
  };
  for (const Case& c : cases) {
    TempDir dir(true);
    dir.Write(kConfigFile, c.bytes);
    Settings s;
    ASSERT_TRUE(Read(s).ok()) << c.name;
    EXPECT_EQ(s.alarm, c.alarm_read) << c.name;
    s.alarm = "ON";
    ASSERT_TRUE(Write(s).ok()) << c.name;
    EXPECT_EQ(dir.Read(kConfigFile), c.written) << c.name;
  }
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
            text::sjis::Sj(u8"MIZORAN.CFG を書き込めません(MIZORAN.CFB がフォルダです)"));
  EXPECT_EQ(dir.Read(kConfigFile), old);
}

}  // namespace
}  // namespace config
