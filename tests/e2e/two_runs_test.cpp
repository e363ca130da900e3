// Two runs on one ledger, and other programs writing the database while bansan runs: a second
// run is refused before it touches a file, and a writer holding the database never makes two
// dishes share a number.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "e2e/e2e.h"

namespace e2e {
namespace {

// A run that stays alive: its snapshots go to a pipe nobody reads, so it blocks writing them
// once the pipe is full. It is known to be past start-up when its first snapshot arrives.
class HeldRun {
 public:
  HeldRun(Folder& f, const std::vector<std::string>& extra_args = {}) {
    std::string keys;
    for (int i = 0; i < 200; ++i) keys += "<SNAP> ";
    f.dir().Write("held-keys.txt", keys);
    std::vector<std::string> args = {BANSAN_BINARY, "--script", f.dir().File("held-keys.txt")};
    args.insert(args.end(), extra_args.begin(), extra_args.end());
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ == 0) {
      if (chdir(f.path().c_str()) != 0) _exit(127);
      dup2(fds[1], 1);
      const int null = open("/dev/null", O_RDWR);
      dup2(null, 0);
      dup2(null, 2);
      close(fds[0]);
      close(fds[1]);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(fds[1]);
    out_ = fds[0];
    pollfd ready{out_, POLLIN, 0};
    started_ = poll(&ready, 1, 20000) == 1 && (ready.revents & POLLIN) != 0;
  }
  ~HeldRun() { Kill(); }
  bool started() const { return started_; }
  // SIGKILL: a run that cannot clean up after itself.
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    close(out_);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  bool started_ = false;
};

std::string BaseName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

TEST(TwoRuns, SecondRunIsRefusedBeforeItTouchesAFileAndRunsOnceTheFirstIsGone) {
  // The first run in folder a; the second in a itself, or in folder b on the same database
  // (a hard link is the same file). The second names a database in its command line, which
  // would create it and write MIZORAN.CFG at once.
  Folder a, b;
  a.Dishes({MakeDish(1, "a")});
  ASSERT_EQ(link(a.dir().File("MIZORAN.MIZ").c_str(), b.dir().File("OTHER.MIZ").c_str()), 0);
  struct Case {
    const char* what;
    Folder* folder;
    const char* argument;
    std::string shown;  // the name in the message
    const char* not_made;
  } const cases[] = {
      {"same folder", &a, "new.miz", BaseName(a.path()), "NEW.MIZ"},
      {"same database", &b, "other.miz", "OTHER.MIZ", "MIZORAN.CFG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeldRun first(a);
    ASSERT_TRUE(first.started());
    Result second = c.folder->Script("<SNAP>", {c.argument});
    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(second.err, "bansan: " + c.shown + " は別の bansan が使っています\n");
    EXPECT_TRUE(second.out.empty());
    EXPECT_FALSE(c.folder->dir().Exists(c.not_made));
    EXPECT_FALSE(c.folder->dir().Exists("MIZORAN.CFG"));

    // The lock goes with the process, even one killed.
    first.Kill();
    Result after = c.folder->Script("<SNAP>", {c.argument});
    EXPECT_EQ(after.status, 0) << after.err;
    std::filesystem::remove(c.folder->dir().File("MIZORAN.CFG"));
  }
}

// Another program's connection to the database.
class Writer {
 public:
  explicit Writer(const std::string& path) {
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("open");
    sqlite3_busy_timeout(db_, 10000);
  }
  ~Writer() { sqlite3_close(db_); }
  void Exec(const std::string& sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    if (rc != SQLITE_OK) throw std::runtime_error(sql + ": " + message);
  }
  long long Int(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr);
    const long long v = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_finalize(s);
    return v;
  }

 private:
  sqlite3* db_ = nullptr;
};

// The sqlite3 shell adds a dish under the next number and holds its transaction open a while;
// bansan saves dishes meanwhile. It must wait for the writer and number after its dish.
TEST(OtherWriter, HoldingATransactionWhileDishesAreSavedGivesNoNumberTwice) {
  struct Case {
    const char* what;
    std::string keys;
    int added;  // by bansan
  } const cases[] = {
      {"entry form", "<INS> \"d\" <TAB> <TAB> <TAB> <TAB> <TAB> <TAB> <TAB> <TAB> <TAB> <TAB> <TAB> <TAB> <TAB> <ESC>", 1},
      {"CSV import", "<F4> \"B\" <RET>", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folder f;
    f.Dishes({MakeDish(1, "a"), MakeDish(2, "b")});
    f.WriteSjisLines("MIZORAN.CSV", {"x,,,,,,,,,,,,,", "y,,,,,,,,,,,,,"});
    std::promise<void> holding;
    std::thread shell([&] {
      Writer w(f.dir().File("MIZORAN.MIZ"));
      w.Exec("BEGIN IMMEDIATE; INSERT INTO MN SELECT max(NUMBER) + 1, MIZORAN, JANRU, BOOK, PAGE, "
             "JIKAN, CAL, ZAIRYOU, HIZUKE, MEMO, \"CHECK\" FROM MN");
      holding.set_value();
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      w.Exec("COMMIT");
    });
    holding.get_future().wait();
    Result run = f.Script(c.keys);
    shell.join();
    EXPECT_EQ(run.status, 0) << run.err;
    Writer check(f.dir().File("MIZORAN.MIZ"));
    EXPECT_EQ(check.Int("SELECT count(*) FROM MN"), 3 + c.added);
    EXPECT_EQ(check.Int("SELECT count(DISTINCT NUMBER) FROM MN"), 3 + c.added);
  }
}

}  // namespace
}  // namespace e2e
