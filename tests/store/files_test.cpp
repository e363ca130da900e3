#include "store/files.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "tui/sjis.h"

namespace store {
namespace {

using testing_support::TempDir;
using tui::sjis::Sj;
using Lines = std::vector<std::string>;

TEST(ReadLinesTest, SplitsAtCrLfAndLoneLfOnly) {
  struct Case {
    const char* name;
    std::string bytes;
    Lines lines;
  };
  const Case cases[] = {
      {"empty file", "", {}},
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"lone LF", "a\nb\n", {"a", "b"}},
      {"mixed ends", "a\nb\r\nc", {"a", "b", "c"}},
      {"no final line end", "a\r\nb", {"a", "b"}},
      {"empty lines kept", "\r\n\n\r\n", {"", "", ""}},
      {"lone CR inside", "a\rb\r\n", {"a\rb"}},
      {"lone CR at end of file", "a\r", {"a\r"}},
      {"CR before CR LF", "a\r\r\n", {"a\r"}},
      {"double-byte text", "\x95\x5C\r\n", {"\x95\x5C"}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    dir.Write("f.txt", c.bytes);
    std::optional<Lines> got = ReadLines(dir.File("f.txt"));
    ASSERT_TRUE(got.has_value()) << c.name;
    EXPECT_EQ(*got, c.lines) << c.name;
  }
}

TEST(ReadLinesTest, MissingFileOrFolderCannotBeRead) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("sub"));
  EXPECT_FALSE(ReadLines(dir.File("none.txt")).has_value());
  EXPECT_FALSE(ReadLines(dir.File("sub")).has_value());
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

  ASSERT_TRUE(ReplaceFile("OLD.TXT", JoinCrLf({"new", "\x95\x5C"})).ok());
  EXPECT_EQ(dir.Read("OLD.TXT"), "new\r\n\x95\x5C\r\n");
  EXPECT_FALSE(dir.Exists("OLD.TXT.tmp"));

  ASSERT_TRUE(ReplaceFile("NEW.TXT", "", "NEW.TMP").ok());
  EXPECT_TRUE(FileExists("NEW.TXT"));
  EXPECT_EQ(dir.Read("NEW.TXT"), "");
  EXPECT_FALSE(dir.Exists("NEW.TMP"));

  // A stale temporary file from an earlier crash is simply overwritten.
  dir.Write("NEW.TMP", "stale stale stale");
  ASSERT_TRUE(ReplaceFile("NEW.TXT", "x", "NEW.TMP").ok());
  EXPECT_EQ(dir.Read("NEW.TXT"), "x");
  EXPECT_FALSE(dir.Exists("NEW.TMP"));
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

}  // namespace
}  // namespace store
