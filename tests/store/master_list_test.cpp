#include "store/master_list.h"

#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "text/sjis.h"

namespace store {
namespace {

using testing_support::TempDir;
using text::sjis::Sj;
using Lines = std::vector<std::string>;

std::string NumberedLines(int first, int last) {
  std::string out;
  for (int i = first; i <= last; ++i) out += "genre " + std::to_string(i) + "\r\n";
  return out;
}

TEST(MasterListTest, SaveThenLoadGivesBackTheSameEntriesAndBytes) {
  TempDir dir(true);
  MasterList list(kBookKind);
  // Trailing blanks, an empty line, a line of blanks, and 表 whose trail byte is 5C.
  list.entries = {"padded                        ", "", "   ", "\x95\x5C", "short"};
  ASSERT_TRUE(SaveMasterList("MIZORAN.BOO", list).ok());
  EXPECT_EQ(dir.Read("MIZORAN.BOO"), JoinCrLf(list.entries));

  MasterList back(kBookKind);
  ASSERT_TRUE(LoadMasterList("MIZORAN.BOO", kBookKind, back).ok());
  EXPECT_EQ(back.entries, list.entries);
  EXPECT_EQ(back.capacity, 300);
  EXPECT_EQ(back.width, 30);
  EXPECT_FALSE(back.unusable);
}

TEST(MasterListTest, MissingFileIsCreatedEmpty) {
  TempDir dir(true);
  MasterList list(kJanruKind);
  list.entries = {"left over from an earlier command"};
  ASSERT_TRUE(LoadMasterList("MIZORAN.JAN", kJanruKind, list).ok());
  EXPECT_EQ(list.count(), 0);
  ASSERT_TRUE(dir.Exists("MIZORAN.JAN"));
  EXPECT_EQ(dir.Read("MIZORAN.JAN"), "");
}

TEST(MasterListTest, LinesBeyondTheCapacityAreWrittenBackUnchanged) {
  TempDir dir(true);
  dir.Write("MIZORAN.JAN", NumberedLines(1, 305));
  MasterList list(kJanruKind);
  ASSERT_TRUE(LoadMasterList("MIZORAN.JAN", kJanruKind, list).ok());
  ASSERT_EQ(list.count(), 300);
  EXPECT_EQ(list.at(300), "genre 300");
  EXPECT_TRUE(list.full());

  // Learning moves an entry to the top; the five unread lines still follow the list.
  std::rotate(list.entries.begin(), list.entries.begin() + 299, list.entries.end());
  ASSERT_TRUE(SaveMasterList("MIZORAN.JAN", list).ok());
  EXPECT_EQ(dir.Read("MIZORAN.JAN"),
            "genre 300\r\n" + NumberedLines(1, 299) + NumberedLines(301, 305));

  // Emptied in maintenance: the file keeps the lines nobody saw instead of vanishing.
  list.entries.clear();
  ASSERT_TRUE(DeleteMasterList("MIZORAN.JAN", list).ok());
  EXPECT_EQ(dir.Read("MIZORAN.JAN"), NumberedLines(301, 305));

  // With CR-only line ends the unread rest starts after the CR of the last line read.
  std::string cr_only = NumberedLines(1, 301);
  for (size_t at = cr_only.find("\r\n"); at != std::string::npos; at = cr_only.find("\r\n", at))
    cr_only.erase(at + 1, 1);
  dir.Write("MIZORAN.JAN", cr_only);
  ASSERT_TRUE(LoadMasterList("MIZORAN.JAN", kJanruKind, list).ok());
  ASSERT_EQ(list.count(), 300);
  EXPECT_EQ(list.at(300), "genre 300");
  EXPECT_EQ(list.rest, "genre 301\r");
}

TEST(MasterListTest, CountZeroKeepsTheFileAndDeleteRemovesIt) {
  TempDir dir(true);
  dir.Write("MIZORAN.ZAI", "kept\r\n");
  MasterList empty(kZairyouKind);
  ASSERT_TRUE(LoadMasterList("MIZORAN.ZAI", kZairyouKind, empty).ok());
  empty.entries.clear();
  ASSERT_TRUE(SaveMasterList("MIZORAN.ZAI", empty).ok());
  EXPECT_EQ(dir.Read("MIZORAN.ZAI"), "kept\r\n");

  ASSERT_TRUE(DeleteMasterList("MIZORAN.ZAI", empty).ok());
  EXPECT_FALSE(dir.Exists("MIZORAN.ZAI"));
  EXPECT_TRUE(DeleteMasterList("MIZORAN.ZAI", empty).ok());  // nothing there: nothing to do
}

// A 1A byte ends the list as the old system's reads ended the file; it and whatever an editor
// put after it are kept after the list at the next save.
TEST(MasterListTest, LineEndsAndTheEndOfFileByte) {
  struct Case {
    const char* name;
    std::string bytes;
    Lines entries;
    std::string rest = "";
    std::string saved = "";  // after adding "new"; empty: the entries and "new", CR LF each
  };
  const Case cases[] = {
      {"empty file", "", {}},
      {"CR LF lines", "a\r\nb\r\n", {"a", "b"}},
      {"last line without CR LF", "a\r\nb", {"a", "b"}},
      {"1A after the last line", "a\r\nb\r\n\x1A", {"a", "b"}, "\x1A", "a\r\nb\r\nnew\r\n\x1A"},
      {"1A ends a last line without CR LF", "a\r\nb\x1A", {"a", "b"}, "\x1A", "a\r\nb\r\nnew\r\n\x1A"},
      {"CR then 1A", "a\r\nb\r\x1A", {"a", "b"}, "\x1A", "a\r\nb\r\nnew\r\n\x1A"},
      {"bytes after 1A are kept unread", "a\r\n\x1A" "b\r\n\x1A" "c", {"a"}, "\x1A" "b\r\n\x1A" "c",
       "a\r\nnew\r\n\x1A" "b\r\n\x1A" "c"},
      {"1A alone", "\x1A", {}, "\x1A", "new\r\n\x1A"},
      {"lone LF", "a\nb\n", {"a", "b"}},
      {"empty and blank lines", "\r\n  \r\n", {"", "  "}},
      // The old system's text reads ended a line at its CR, so a file of CR-only line ends
      // is a list, not one entry.
      {"lone CR ends a line", "a\rb\r\n", {"a", "b"}},
      {"CR-only line ends", "a\rb\r\rc", {"a", "b", "", "c"}},
      {"trail byte 5C before the line end", "\x83\x5C\r\n", {"\x83\x5C"}},
  };
  TempDir dir(true);
  for (const Case& c : cases) {
    dir.Write("MIZORAN.JAN", c.bytes);
    MasterList list(kJanruKind);
    ASSERT_TRUE(LoadMasterList("MIZORAN.JAN", kJanruKind, list).ok()) << c.name;
    EXPECT_EQ(list.entries, c.entries) << c.name;
    EXPECT_EQ(list.rest, c.rest) << c.name;
    list.entries.push_back("new");
    ASSERT_TRUE(SaveMasterList("MIZORAN.JAN", list).ok()) << c.name;
    EXPECT_EQ(dir.Read("MIZORAN.JAN"), c.saved.empty() ? JoinCrLf(list.entries) : c.saved) << c.name;
  }
}

// A file that cannot be read must not be replaced by the empty list the command then saw.
void ExpectUnusable(const std::string& name, const std::string& message) {
  MasterList list(kJanruKind);
  Status st = LoadMasterList(name, kJanruKind, list);
  EXPECT_FALSE(st.ok()) << name;
  EXPECT_EQ(st.message(), message);
  EXPECT_TRUE(list.unusable) << name;
  EXPECT_EQ(list.count(), 0) << name;

  list.entries = {"typed in the command"};
  EXPECT_TRUE(SaveMasterList(name, list).ok()) << name;
  list.entries.clear();
  EXPECT_TRUE(DeleteMasterList(name, list).ok()) << name;
}

TEST(MasterListTest, FolderOrFifoOfThatNameIsReportedAndLeftAlone) {
  TempDir dir(true);
  std::filesystem::create_directory("MIZORAN.JAN");
  dir.Write("MIZORAN.JAN/inside", "x");
  ExpectUnusable("MIZORAN.JAN", Sj(u8"MIZORAN.JAN を読めません(フォルダです)"));
  EXPECT_EQ(dir.Read("MIZORAN.JAN/inside"), "x");

  // The message names the file as the user typed it (Shift-JIS), not as the host spells it.
  std::filesystem::create_directory(u8"材料.JAN");
  ExpectUnusable(Sj(u8"材料.JAN"), Sj(u8"材料.JAN を読めません(フォルダです)"));

  ASSERT_EQ(::mkfifo("FIFO.JAN", 0644), 0);
  ExpectUnusable("FIFO.JAN", Sj(u8"FIFO.JAN を読めません(特殊なファイルです)"));
  struct stat st;
  ASSERT_EQ(::stat("FIFO.JAN", &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Someone else wrote the file after the load: the save writes nothing and says so, until the
// list is loaded again. Compared by content, so a rewrite of the same size is seen too.
TEST(MasterListTest, AFileChangedSinceTheLoadIsNotWrittenOver) {
  const struct {
    const char* what;
    std::function<void(TempDir&)> other_writer;
  } cases[] = {
      {"same size", [](TempDir& d) { d.Write("MIZORAN.JAN", "b\r\n"); }},
      {"a line added", [](TempDir& d) { d.Write("MIZORAN.JAN", "a\r\nb\r\n"); }},
      {"removed", [](TempDir& d) { std::filesystem::remove(d.File("MIZORAN.JAN")); }},
  };
  for (const auto& c : cases) {
    TempDir dir(true);
    dir.Write("MIZORAN.JAN", "a\r\n");
    MasterList list(kJanruKind);
    ASSERT_TRUE(LoadMasterList("MIZORAN.JAN", kJanruKind, list).ok());
    c.other_writer(dir);
    const std::string theirs = dir.Exists("MIZORAN.JAN") ? dir.Read("MIZORAN.JAN") : "(none)";
    list.entries.push_back("mine");
    Status st = SaveMasterList("MIZORAN.JAN", list);
    EXPECT_TRUE(st.changed_on_disk()) << c.what;
    EXPECT_EQ(st.message(), Sj(u8"MIZORAN.JAN が他で変更されました. 読み直します.")) << c.what;
    list.entries.clear();
    // A file already gone is what the deletion wanted.
    EXPECT_EQ(DeleteMasterList("MIZORAN.JAN", list).changed_on_disk(), dir.Exists("MIZORAN.JAN")) << c.what;
    EXPECT_EQ(dir.Exists("MIZORAN.JAN") ? dir.Read("MIZORAN.JAN") : "(none)", theirs) << c.what;

    ASSERT_TRUE(LoadMasterList("MIZORAN.JAN", kJanruKind, list).ok()) << c.what;
    list.entries.push_back("mine");
    ASSERT_TRUE(SaveMasterList("MIZORAN.JAN", list).ok()) << c.what;
    // Its own write does not count as someone else's.
    list.entries.push_back("again");
    EXPECT_TRUE(SaveMasterList("MIZORAN.JAN", list).ok()) << c.what;
  }
}

// A list shared by two ledgers through a symbolic link stays shared: the target is replaced
// in its own folder, the link stays a link, and no temporary file is left in either folder.
TEST(MasterListTest, ALinkedListIsWrittenThroughItsLink) {
  namespace fs = std::filesystem;
  TempDir shared;
  shared.Write("GENRES.JAN", "a\r\n");
  TempDir dir(true);
  fs::create_symlink(shared.File("GENRES.JAN"), "MIZORAN.JAN");
  MasterList list(kJanruKind);
  ASSERT_TRUE(LoadMasterList("MIZORAN.JAN", kJanruKind, list).ok());
  list.entries.push_back("b");
  ASSERT_TRUE(SaveMasterList("MIZORAN.JAN", list).ok());
  EXPECT_TRUE(fs::is_symlink("MIZORAN.JAN"));
  EXPECT_EQ(shared.Read("GENRES.JAN"), "a\r\nb\r\n");

  list.entries.clear();
  ASSERT_TRUE(DeleteMasterList("MIZORAN.JAN", list).ok());
  EXPECT_TRUE(fs::is_symlink("MIZORAN.JAN"));
  EXPECT_EQ(shared.Read("GENRES.JAN"), "");
  for (const std::string& folder : {dir.path(), shared.path()}) {
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++entries;
    EXPECT_EQ(entries, 1u) << folder;
  }
}

// A list larger than any text file the program reads is unreadable for the command, with the
// message every such file gives; nothing is written over it.
TEST(MasterListTest, AListPastTheCapIsUnreadable) {
  TempDir dir(true);
  dir.Write("MIZORAN.ZAI", "");
  std::filesystem::resize_file("MIZORAN.ZAI", kMaxTextFile + 1);  // sparse: costs no disk
  MasterList list(kZairyouKind);
  const Status st = LoadMasterList("MIZORAN.ZAI", kZairyouKind, list);
  EXPECT_EQ(st.message(), Sj(u8"MIZORAN.ZAI を読めません(大きすぎます)"));
  EXPECT_TRUE(list.unusable);
  list.entries = {"x"};
  EXPECT_TRUE(SaveMasterList("MIZORAN.ZAI", list).ok());
  EXPECT_EQ(std::filesystem::file_size("MIZORAN.ZAI"), kMaxTextFile + 1);
}

// Runs body as an unprivileged user when the tests run as root, who reads and writes
// everything; body returns the number of failed checks.
int AsUnprivileged(const std::function<int()>& body) {
  if (::geteuid() != 0) return body();
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(100);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

TEST(MasterListTest, NoPermissionIsReportedAndTheFileStaysWhole) {
  TempDir dir(true);
  ::chmod(dir.path().c_str(), 0777);
  dir.Write("MIZORAN.JAN", "secret\r\n");
  ::chmod("MIZORAN.JAN", 0000);
  dir.Write("MIZORAN.BOO", "read only\r\n");
  ::chmod("MIZORAN.BOO", 0444);
  std::filesystem::create_directory("RO");
  dir.Write(text::sjis::ToUtf8(Sj(u8"RO/材料.ZAI")), "old\r\n");
  ::chmod(text::sjis::ToUtf8(Sj(u8"RO/材料.ZAI")).c_str(), 0666);
  ::chmod("RO", 0555);

  int failures = AsUnprivileged([] {
    int bad = 0;
    auto check = [&bad](bool ok) { bad += ok ? 0 : 1; };

    MasterList janru(kJanruKind);
    Status st = LoadMasterList("MIZORAN.JAN", kJanruKind, janru);
    check(!st.ok() && janru.unusable && janru.count() == 0);
    check(st.message() == Sj(u8"MIZORAN.JAN を読めません(読む許可がありません)"));
    janru.entries = {"x"};
    check(SaveMasterList("MIZORAN.JAN", janru).ok());

    // Readable but write-protected: the entries are there to choose from; a save is refused.
    MasterList book(kBookKind);
    check(LoadMasterList("MIZORAN.BOO", kBookKind, book).ok() && book.count() == 1);
    book.entries.push_back("new");
    st = SaveMasterList("MIZORAN.BOO", book);
    check(st.message() == Sj(u8"MIZORAN.BOO を書き込めません(書き込みが許可されていません)"));
    book.entries.clear();
    check(!DeleteMasterList("MIZORAN.BOO", book).ok());

    // A folder that does not let the new file in, under a Japanese name.
    MasterList zai(kZairyouKind);
    check(LoadMasterList(Sj(u8"RO/材料.ZAI"), kZairyouKind, zai).ok() && zai.count() == 1);
    zai.entries.push_back("new");
    st = SaveMasterList(Sj(u8"RO/材料.ZAI"), zai);
    check(st.message() == Sj(u8"RO/材料.ZAI を書き込めません(書き込みが許可されていません)"));
    return bad;
  });
  EXPECT_EQ(failures, 0);

  ::chmod("RO", 0755);
  ::chmod("MIZORAN.JAN", 0644);
  EXPECT_EQ(dir.Read("MIZORAN.JAN"), "secret\r\n");
  EXPECT_EQ(dir.Read("MIZORAN.BOO"), "read only\r\n");
  EXPECT_EQ(dir.Read(text::sjis::ToUtf8(Sj(u8"RO/材料.ZAI"))), "old\r\n");
}

}  // namespace
}  // namespace store
