#include "store/files.h"

#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <unistd.h>

#include "support/temp_dir.h"
#include "text/sjis.h"

namespace store {
namespace {

using testing_support::TempDir;
using text::sjis::Sj;
using Lines = std::vector<std::string>;

// A text of the old system: its lines end at CR LF, a lone LF or a lone CR, and the text at
// its first end-of-file byte.
TEST(SplitDosLinesTest, EndsLinesAtCrLfLfOrCrAndTheTextAt1A) {
  struct Case {
    const char* name;
    std::string bytes;
    Lines lines;
  };
  const Case cases[] = {
      {"empty text", "", {}},
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"lone LF", "a\nb\n", {"a", "b"}},
      {"lone CR", "a\rb\r", {"a", "b"}},
      {"mixed ends", "a\nb\r\nc\rd", {"a", "b", "c", "d"}},
      {"empty lines kept", "\r\n\n\r\r\n", {"", "", "", ""}},
      {"CR before CR LF", "a\r\r\n", {"a", ""}},
      {"end-of-file byte", "a\r\nb\x1A" "c\r\n", {"a", "b"}},
      {"double-byte text", "\x95\x5C\r\n", {"\x95\x5C"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitDosLines(c.bytes), c.lines) << c.name;
}

// Only regular files are read: the rest is refused at once with its reason (a FIFO without a
// writer must not block, a device that never ends must not fill the memory).
TEST(ReadFileTest, WhatIsNotARegularFileIsRefusedAtOnce) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("sub"));
  ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0644), 0);
  std::filesystem::create_symlink("/dev/zero", dir.File("zero"));
  dir.Write("big", std::string(1001, 'x'));
  struct Case {
    std::string path;
    size_t max_bytes;
    std::string message;
  };
  const Case cases[] = {
      {dir.File("none.txt"), kMaxTextFile, "/none.txt を読めません(ファイルがありません)"},
      {dir.File("sub"), kMaxTextFile, "/sub を読めません(フォルダです)"},
      {dir.File("fifo"), kMaxTextFile, "/fifo を読めません(特殊なファイルです)"},
      {dir.File("zero"), kMaxTextFile, "/zero を読めません(特殊なファイルです)"},
      {"/dev/zero", kMaxTextFile, "/dev/zero を読めません(特殊なファイルです)"},
      {dir.File("big"), 1000, "/big を読めません(大きすぎます)"},
  };
  std::string bytes;
  for (const Case& c : cases) {
    bytes = "stale";
    Status st = ReadFile(c.path, bytes, c.max_bytes);
    EXPECT_FALSE(st.ok()) << c.path;
    EXPECT_TRUE(bytes.empty()) << c.path;
    EXPECT_TRUE(text::sjis::ToUtf8(st.message()).ends_with(c.message))
        << c.path << ": " << text::sjis::ToUtf8(st.message());
  }
  EXPECT_TRUE(ReadFile(dir.File("big"), bytes, 1001).ok());
  EXPECT_EQ(bytes.size(), 1001u);
  // A stream, such as a key script given as a pipe, is read to its end when asked for.
  EXPECT_TRUE(ReadFile("/dev/null", bytes, 10, true).ok());
  EXPECT_EQ(bytes, "");
  EXPECT_FALSE(ReadFile(dir.File("sub"), bytes, 10, true).ok());
}

// The original's file system ignored case: a name finds the file that matches it ignoring
// ASCII case, and a new file gets the upper-cased name.
TEST(HostPathTest, FindsTheFileIgnoringCaseAndNamesANewFileInUpperCase) {
  TempDir dir(true);
  dir.Write("dishes.miz", "");
  dir.Write("Two.miz", "");
  dir.Write("two.MIZ", "");
  dir.Write("EXACT.miz", "");
  dir.Write("exact.miz", "");
  std::filesystem::create_directory("Data");
  dir.Write("Data/inner.jan", "");
  const std::string hyou = "\x95\x5C";  // 表, whose trail byte is a backslash
  dir.Write(text::sjis::ToUtf8(hyou + ".zai"), "");
  struct Case {
    std::string sjis_name, host;
  };
  const Case cases[] = {
      {"dishes.miz", "dishes.miz"},
      {"DISHES.MIZ", "dishes.miz"},
      {"./DiShEs.MiZ", "./dishes.miz"},
      {"TWO.MIZ", "Two.miz"},  // several match: the first in byte order
      {"exact.miz", "exact.miz"},
      {"EXACT.MIZ", "EXACT.miz"},
      {"DATA/INNER.JAN", "Data/inner.jan"},
      {"DATA/NEW.jan", "Data/NEW.JAN"},
      {"new file.miz", "NEW FILE.MIZ"},
      {hyou + ".ZAI", text::sjis::ToUtf8(hyou) + ".zai"},
      {hyou + "new.zai", text::sjis::ToUtf8(hyou) + "NEW.ZAI"},
      {"NODIR/x.miz", "NODIR/X.MIZ"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(HostPath(c.sjis_name), c.host) << c.sjis_name;
  const std::string tmp = std::filesystem::temp_directory_path().string();
  EXPECT_EQ(HostPath(tmp + "/../" + tmp.substr(1)), tmp + "/../" + tmp.substr(1));
}

TEST(CheckNameTest, RefusesControlBytesAndWhatIsNotShiftJis) {
  struct Case {
    std::string name;
    std::string message;  // empty: the name is fine
  };
  const Case cases[] = {
      {"MIZORAN.MIZ", ""},
      {"sub/MY DATA.MIZ", ""},
      {"\x95\x5C\x83\x5C.MIZ", ""},  // 表ソ
      {"\xB6\xDE.MIZ", ""},          // half-width kana
      {"", "ファイル名がありません"},
      {std::string("A\0B.MIZ", 7), "A?B.MIZ は使えない名前です(制御文字があります)"},
      {"A.MIZ\nALARM = ON", "A.MIZ?ALARM = ON は使えない名前です(制御文字があります)"},
      {"A.MIZ\r", "A.MIZ? は使えない名前です(制御文字があります)"},
      {"A\x7F.MIZ", "A?.MIZ は使えない名前です(制御文字があります)"},
      {"A.MIZ\x96", "A.MIZ? は使えない名前です(シフトJISでない文字があります)"},
      {"\x96 A.MIZ", "? A.MIZ は使えない名前です(シフトJISでない文字があります)"},
      {"\xFF" "A.MIZ", "?A.MIZ は使えない名前です(シフトJISでない文字があります)"},
  };
  for (const Case& c : cases) {
    Status st = CheckName(c.name);
    EXPECT_EQ(st.ok(), c.message.empty()) << c.message;
    if (!c.message.empty()) {
      EXPECT_EQ(text::sjis::ToUtf8(st.message()), c.message);
    }
  }
}

TEST(FilesTest, FileExistsAndDeleteIfPresentLeaveFoldersAlone) {
  TempDir dir;
  dir.Write("f.txt", "x");
  std::filesystem::create_directory(dir.File("sub"));
  EXPECT_TRUE(FileExists(dir.File("f.txt")));
  EXPECT_FALSE(FileExists(dir.File("sub")));
  EXPECT_FALSE(FileExists(dir.File("none")));

  DeleteIfPresent(dir.File("f.txt"));
  DeleteIfPresent(dir.File("sub"));
  DeleteIfPresent(dir.File("none"));
  EXPECT_FALSE(dir.Exists("f.txt"));
  EXPECT_TRUE(dir.Exists("sub"));
}

TEST(ReplaceFileTest, ReplacesOrCreatesAndLeavesNoTemporaryFile) {
  TempDir dir(true);
  dir.Write("OLD.TXT", "old content that is longer than the new one\r\n");

  // A file of the user's whose name a fixed temporary name might take is never touched.
  dir.Write("OLD.TXT.tmp", "the user's own");
  ASSERT_TRUE(ReplaceFile("OLD.TXT", JoinCrLf({"new", "\x95\x5C"})).ok());
  EXPECT_EQ(dir.Read("OLD.TXT"), "new\r\n\x95\x5C\r\n");
  EXPECT_EQ(dir.Read("OLD.TXT.tmp"), "the user's own");
  size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 2u) << "a temporary file was left";

  ASSERT_TRUE(ReplaceFile("NEW.TXT", "", "NEW.TMP").ok());
  EXPECT_TRUE(FileExists("NEW.TXT"));
  EXPECT_EQ(dir.Read("NEW.TXT"), "");
  EXPECT_FALSE(dir.Exists("NEW.TMP"));

  // A stale temporary file from an earlier crash is simply replaced.
  dir.Write("NEW.TMP", "stale stale stale");
  ASSERT_TRUE(ReplaceFile("NEW.TXT", "x", "NEW.TMP").ok());
  EXPECT_EQ(dir.Read("NEW.TXT"), "x");
  EXPECT_FALSE(dir.Exists("NEW.TMP"));
}

// Content made piece by piece lands whole, or, when its making fails, not at all.
TEST(ReplaceFileTest, PiecesLandWholeAndAProducerThatThrowsLeavesTheOldFile) {
  TempDir dir(true);
  dir.Write("OUT.CSV", "old");
  ASSERT_TRUE(ReplaceFile("OUT.CSV", [](const PieceWriter& write) {
                for (const char* piece : {"a,", "b", "\r\n"}) EXPECT_TRUE(write(piece));
              }).ok());
  EXPECT_EQ(dir.Read("OUT.CSV"), "a,b\r\n");
  EXPECT_THROW(ReplaceFile("OUT.CSV",
                           [](const PieceWriter& write) {
                             write("half");
                             throw std::runtime_error("the table failed");
                           }),
               std::runtime_error);
  EXPECT_EQ(dir.Read("OUT.CSV"), "a,b\r\n");
  size_t files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 1u) << "a temporary file was left";
}

// A link planted under the temporary name would have the write go to the file it points to;
// the link is removed instead and the temporary file made new. The target keeps its mode.
TEST(ReplaceFileTest, NeverWritesThroughAPlantedLinkAndKeepsTheMode) {
  namespace fs = std::filesystem;
  for (const bool hard : {false, true}) {
    SCOPED_TRACE(hard ? "hard link" : "symbolic link");
    TempDir outside;
    outside.Write("victim", "precious");
    TempDir dir(true);
    dir.Write("OUT.TXT", "old");
    fs::permissions("OUT.TXT", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    hard ? fs::create_hard_link(outside.File("victim"), "OUT.TMP")
         : fs::create_symlink(outside.File("victim"), "OUT.TMP");
    ASSERT_TRUE(ReplaceFile("OUT.TXT", "new", "OUT.TMP").ok());
    EXPECT_EQ(outside.Read("victim"), "precious");
    EXPECT_EQ(dir.Read("OUT.TXT"), "new");
    EXPECT_FALSE(fs::exists(fs::symlink_status("OUT.TMP")));
    EXPECT_EQ(fs::status("OUT.TXT").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  }
}

TEST(ReplaceFileTest, RefusesATargetThatIsNotARegularFile) {
  TempDir dir(true);
  ASSERT_EQ(mkfifo("FIFO.TXT", 0644), 0);
  std::filesystem::create_symlink("/dev/null", "NULL.TXT");
  for (const char* path : {"FIFO.TXT", "NULL.TXT"}) {
    Status st = ReplaceFile(path, "x", "T.TMP");
    EXPECT_FALSE(st.ok()) << path;
    EXPECT_EQ(st.message(), path + Sj(u8" を書き込めません(特殊なファイルです)"));
    EXPECT_FALSE(dir.Exists("T.TMP"));
  }
  EXPECT_TRUE(std::filesystem::is_fifo("FIFO.TXT"));
  EXPECT_TRUE(std::filesystem::is_symlink("NULL.TXT"));
}

TEST(ReplaceFileTest, FailureNamesFileAndReasonAndKeepsOldFile) {
  struct Case {
    const char* name;
    const char* folder_to_make;  // makes the operation fail
    const char* path;
    const char* temp;
    std::string message;
  };
  const Case cases[] = {
      {"temporary name is a folder", "OUT.TMP", "OUT.TXT", "OUT.TMP",
       Sj(u8"OUT.TXT を書き込めません(OUT.TMP がフォルダです)")},
      {"target is a folder", "DIR.TXT", "DIR.TXT", "DIR.TMP",
       Sj(u8"DIR.TXT を書き込めません(DIR.TXT がフォルダです)")},
      {"folder missing", nullptr, "NO/OUT.TXT", "NO/OUT.TMP",
       Sj(u8"NO/OUT.TXT を書き込めません(フォルダがありません)")},
  };
  for (const Case& c : cases) {
    TempDir dir(true);
    if (c.folder_to_make != nullptr) std::filesystem::create_directory(c.folder_to_make);
    dir.Write("OUT.TXT", "old\r\n");

    Status st = ReplaceFile(c.path, "new\r\n", c.temp);
    EXPECT_FALSE(st.ok()) << c.name;
    EXPECT_EQ(st.message(), c.message) << c.name;
    EXPECT_LE(st.message().size(), 60u) << c.name;
    EXPECT_EQ(dir.Read("OUT.TXT"), "old\r\n") << c.name;
    EXPECT_FALSE(FileExists(c.temp)) << c.name;
  }
}


// Root may write any file as far as access() is concerned; a file without a write bit must
// still be left alone, for every user. The tests run as root in CI, where this matters.
TEST(ReplaceFileTest, AFileWithoutWriteBitsIsNeverReplaced) {
  TempDir dir(true);
  dir.Write("KEEP.CSV", "mine");
  ASSERT_EQ(::chmod("KEEP.CSV", 0444), 0);
  const std::string refused = Sj(u8"KEEP.CSV を書き込めません(書き込みが許可されていません)");
  EXPECT_EQ(RefuseWriteProtected("KEEP.CSV", "KEEP.CSV").message(), refused) << "euid " << ::geteuid();
  EXPECT_EQ(ReplaceFile("KEEP.CSV", "theirs").message(), refused);
  EXPECT_EQ(ReplaceFile("KEEP.CSV", "theirs", "KEEP.TMP").message(), refused);
  EXPECT_EQ(dir.Read("KEEP.CSV"), "mine");
  EXPECT_FALSE(dir.Exists("KEEP.TMP"));

  // One write bit is enough for its owner.
  ASSERT_EQ(::chmod("KEEP.CSV", 0644), 0);
  EXPECT_TRUE(RefuseWriteProtected("KEEP.CSV", "KEEP.CSV").ok());
  EXPECT_TRUE(ReplaceFile("KEEP.CSV", "new").ok());
  EXPECT_EQ(dir.Read("KEEP.CSV"), "new");
}

// Messages name the file as the caller shows it, both where the file and where the culprit
// stand, so a Japanese name is spelt once and the same way.
TEST(ReplaceFileTest, MessagesUseTheNameShown) {
  TempDir dir(true);
  const std::string name = Sj(u8"和食.jan");
  std::filesystem::create_directory(text::sjis::ToUtf8(name));
  const Status st = ReplaceFile(HostPath(name), "x", "", name);
  EXPECT_EQ(st.message(), name + Sj(u8" を書き込めません(") + name + Sj(u8" がフォルダです)"));
}

// A file that is a link is written through it: the target, in its own folder, gets the new
// content and keeps its mode; the link stays. Also with a fixed temporary name, which
// belongs to the link's folder and would make the rename cross folders.
TEST(ReplaceFileTest, WritesThroughASymbolicLinkAndKeepsIt) {
  namespace fs = std::filesystem;
  for (const char* temp : {"", "LINK.TMP"}) {
    TempDir elsewhere;
    elsewhere.Write("real.cfg", "old");
    ASSERT_EQ(::chmod(elsewhere.File("real.cfg").c_str(), 0640), 0);
    TempDir dir(true);
    fs::create_directory("sub");
    fs::create_symlink(elsewhere.File("real.cfg"), "sub/hop");
    fs::create_symlink("sub/hop", "LINK.CFG");  // relative, to another link
    ASSERT_TRUE(ReplaceFile("LINK.CFG", "new", temp).ok()) << temp;
    EXPECT_TRUE(fs::is_symlink("LINK.CFG")) << temp;
    EXPECT_TRUE(fs::is_symlink("sub/hop")) << temp;
    EXPECT_EQ(elsewhere.Read("real.cfg"), "new") << temp;
    EXPECT_EQ(fs::status(elsewhere.File("real.cfg")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read) << temp;
    EXPECT_FALSE(dir.Exists("LINK.TMP")) << temp;
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(elsewhere.path())) ++files;
    EXPECT_EQ(files, 1u) << "a temporary file was left beside the target";
  }
}

// What a killed run left is ours to remove; a file of the user's that only looks alike, a
// link or a folder of such a name, is not.
TEST(StaleTemporaryFilesTest, OnlyOurOwnAreRemoved) {
  namespace fs = std::filesystem;
  TempDir dir(true);
  const std::vector<std::string> ours = {".MIZORAN.JAN.bansan-Ab3dE9", ".MIZORAN.CFG.bansan-000000",
                                         "." + text::sjis::ToUtf8(Sj(u8"和食.JAN")) + ".bansan-zZ09aA"};
  const std::vector<std::string> users = {"MIZORAN.JAN.bansan-Ab3dE9", ".MIZORAN.JAN.bansan-Ab3dE",
                                          ".MIZORAN.JAN.bansan-Ab3dE9.bak", ".bansan-Ab3dE9",
                                          ".MIZORAN.JAN.bansan-Ab_dE9", "MIZORAN.JAN.PYRjJ3"};
  for (const auto& name : ours) dir.Write(name, "half");
  for (const auto& name : users) dir.Write(name, "mine");
  TempDir outside;
  outside.Write("target", "kept");
  fs::create_symlink(outside.File("target"), ".LINK.bansan-Ab3dE9");
  fs::create_directory(".DIR.bansan-Ab3dE9");

  RemoveStaleTemporaryFiles(".");
  for (const auto& name : ours) EXPECT_FALSE(dir.Exists(name)) << name;
  for (const auto& name : users) EXPECT_EQ(dir.Read(name), "mine") << name;
  EXPECT_TRUE(fs::is_symlink(".LINK.bansan-Ab3dE9"));
  EXPECT_EQ(outside.Read("target"), "kept");
  EXPECT_TRUE(fs::is_directory(".DIR.bansan-Ab3dE9"));
  // The names ReplaceFile gives are the ones removed.
  EXPECT_TRUE(IsTemporaryName(".OUT.TXT.bansan-q1W2e3"));
}

// The temporary name beside a long name stays within the file system's 255 bytes, cut after
// a whole UTF-8 character, and is still one the clean-up removes.
TEST(StaleTemporaryFilesTest, TemporaryNamesOfLongNamesFitAndAreFound) {
  const std::string kanji = "\xE7\x8C\xAE";  // 献, three bytes
  struct Case {
    std::string base;
    size_t kept;  // bytes of the base the temporary name begins with
  } const cases[] = {
      {"MIZORAN.ZAI", 11},
      {std::string(240, 'a'), 240},  // the longest kept whole
      {std::string(241, 'a'), 240},
      {std::string(255, 'a'), 240},
      {std::string(238, 'b') + kanji + "c", 238},  // the cut would fall inside 献
  };
  TempDir dir(true);
  std::vector<std::string> names;
  for (const Case& c : cases) {
    std::string name = TemporaryName(c.base);
    EXPECT_LE(name.size(), 255u) << c.base.size();
    EXPECT_EQ(name, "." + c.base.substr(0, c.kept) + ".bansan-XXXXXX") << c.base.size();
    name.replace(name.size() - 6, 6, "q1W2e3");
    EXPECT_TRUE(IsTemporaryName(name)) << c.base.size();
    dir.Write(name, "half");
    names.push_back(name);
  }
  RemoveStaleTemporaryFiles(".");
  for (const std::string& name : names) EXPECT_FALSE(dir.Exists(name)) << name.size();
}

}  // namespace
}  // namespace store
