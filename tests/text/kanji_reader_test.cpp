// The dictionary checked before the library sees it, and the library kept off the terminal.
#include "text/kanji_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "support/temp_dir.h"
#include "text/sjis.h"

namespace text {
namespace {

TEST(KanjiDictionary, OnlyRegularFilesAndWordsThatBeginAsTheDictionaryAreOpened) {
  testing_support::TempDir dir;
  dir.Write("empty", "");
  dir.Write("short", "KAKAS");
  dir.Write("other", "SQLite format 3");
  dir.Write("good", std::string("KAKASI\xff\xfe", 8));
  ASSERT_EQ(mkdir(dir.File("folder").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0644), 0);  // would block an open that waits
  ASSERT_EQ(symlink(dir.File("good").c_str(), dir.File("link").c_str()), 0);
  struct Case {
    std::string path;
    bool words, variants;
  } const cases[] = {
      {dir.File("missing"), false, false}, {dir.File("empty"), false, true},  {dir.File("short"), false, true},
      {dir.File("other"), false, true},    {dir.File("folder"), false, false}, {dir.File("fifo"), false, false},
      {"/dev/null", false, false},         {"", false, false},                {dir.File("good"), true, true},
      {dir.File("link"), true, true},      {KanjiDictionaryPath().words, true, true},
      {KanjiDictionaryPath().variants, false, true},
  };
  for (const Case& c : cases) {
    for (const bool words : {true, false}) {
      const int fd = words ? OpenKanjiWords(c.path) : OpenKanjiVariants(c.path);
      EXPECT_EQ(fd >= 0, words ? c.words : c.variants) << c.path << (words ? " as words" : " as variants");
      if (fd >= 0) close(fd);
    }
  }
}

TEST(KanjiDictionary, NamedAsTheLibraryNamesIt) {
  const char* const names[] = {"KANWADICTPATH", "KANWADICT", "ITAIJIDICTPATH", "ITAIJIDICT"};
  std::optional<std::string> saved[4];
  for (int i = 0; i < 4; ++i) {
    if (const char* v = std::getenv(names[i]); v != nullptr) saved[i] = v;
    unsetenv(names[i]);
  }
  EXPECT_EQ(KanjiDictionaryPath().words, "/usr/share/kakasi/kanwadict");
  EXPECT_EQ(KanjiDictionaryPath().variants, "/usr/share/kakasi/itaijidict");
  setenv("KANWADICT", "/b", 1);
  setenv("ITAIJIDICT", "/d", 1);
  EXPECT_EQ(KanjiDictionaryPath().words, "/b");
  EXPECT_EQ(KanjiDictionaryPath().variants, "/d");
  setenv("KANWADICTPATH", "/a", 1);
  setenv("ITAIJIDICTPATH", "/c", 1);
  EXPECT_EQ(KanjiDictionaryPath().words, "/a");
  EXPECT_EQ(KanjiDictionaryPath().variants, "/c");
  for (int i = 0; i < 4; ++i) {
    if (saved[i]) {
      setenv(names[i], saved[i]->c_str(), 1);
    } else {
      unsetenv(names[i]);
    }
  }
}

// Runs body in a child process whose standard output and error go to a file, and gives back
// its exit status and what it wrote. The library's state is the process's, so each case
// starts it afresh.
struct Child {
  int status;
  std::string written;
};
template <typename F>
Child InChild(const testing_support::TempDir& dir, F body) {
  const std::string out = dir.File("child.out");
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = fork();
  if (pid == 0) {
    std::freopen(out.c_str(), "w", stdout);
    dup2(fileno(stdout), STDERR_FILENO);
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), dir.Read("child.out")};
}

TEST(KanjiLibrary, WritesNothingOnTheStreamsAndGivesThemBack) {
  testing_support::TempDir dir;
  const Child read = InChild(dir, [] {
    std::printf("before ");
    const std::optional<std::string> r = KanjiLibrary().Read(sjis::Sj(u8"唐揚げ"));
    KanjiLibrary().Done();
    std::printf("after ");
    std::fflush(stdout);
    std::fprintf(stderr, "%s", r ? sjis::ToUtf8(*r).c_str() : "none");
    return 0;
  });
  EXPECT_EQ(read.status, 0);
  EXPECT_EQ(read.written, "before after からあげ");
}

// The library itself would print the file's name and end the process, at once for the words
// and at the first reading for the variants.
TEST(KanjiLibrary, AMissingFileOfTheDictionaryEndsNothing) {
  testing_support::TempDir dir;
  for (const char* variable : {"KANWADICTPATH", "ITAIJIDICTPATH"}) {
    const Child missing = InChild(dir, [variable] {
      setenv(variable, "/nonexistent/dictionary", 1);
      const bool none = !KanjiLibrary().Read(sjis::Sj(u8"唐揚げ")) && !KanjiLibrary().Read(sjis::Sj(u8"味噌"));
      KanjiLibrary().Done();
      std::printf("went on");
      std::fflush(stdout);
      return none ? 0 : 1;
    });
    EXPECT_EQ(missing.status, 0) << variable;
    EXPECT_EQ(missing.written, "went on") << variable;
  }
}

}  // namespace
}  // namespace text
