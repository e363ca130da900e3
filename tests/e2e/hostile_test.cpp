// Files and inputs that break programs like this one: the database under the configuration's
// names, planted links, files that are no regular files, rows written by other tools, and key
// scripts that are folders, huge, or whose output cannot be written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/e2e.h"

extern char** environ;

namespace e2e {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string out, err;
  long max_rss_kb = 0;
};

struct RunOptions {
  std::string script_path;  // empty: keys.txt of the folder, holding the keys given
  bool broken_stdout = false;  // standard output a pipe nobody reads: every write fails
  bool as_nobody = false;   // run as an unprivileged user (root reads every file)
  std::string binary;       // empty: the one just built
};

// Runs bansan --script in the folder like Folder::Script, with what that cannot do: a failing
// standard output, another user, the peak memory. A program that waits forever (a FIFO read
// without a writer) is ended by an alarm, which shows as status 128 + SIGALRM.
Outcome RunBansan(Folder& f, const std::string& keys, std::vector<std::string> args,
                  const RunOptions& options = {}) {
  f.dir().Write("keys.txt", keys);
  const std::string script =
      options.script_path.empty() ? f.dir().File("keys.txt") : options.script_path;
  args.insert(args.begin(), {options.binary.empty() ? BANSAN_BINARY : options.binary, "--script", script,
                             "--clock", "2026-12-20 10:00:00"});
  const std::string out_path = f.dir().File(".out"), err_path = f.dir().File(".err");
  int pipe_ends[2];
  if (options.broken_stdout && pipe(pipe_ends) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(f.path().c_str()) != 0) _exit(127);
    if (!std::freopen(out_path.c_str(), "w", stdout) || !std::freopen(err_path.c_str(), "w", stderr) ||
        !std::freopen("/dev/null", "r", stdin))
      _exit(127);
    if (options.broken_stdout) {
      // Writes then fail with EPIPE instead of ending the program by the signal.
      signal(SIGPIPE, SIG_IGN);
      close(pipe_ends[0]);
      if (dup2(pipe_ends[1], 1) < 0) _exit(127);
    }
    alarm(120);
    if (options.as_nobody && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(127);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (options.broken_stdout) {
    close(pipe_ends[0]);
    close(pipe_ends[1]);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  Outcome o;
  o.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  o.max_rss_kb = usage.ru_maxrss;
  o.out = f.dir().Read(".out");
  o.err = f.dir().Read(".err");
  std::remove(out_path.c_str());
  std::remove(err_path.c_str());
  return o;
}

// A copy of the program that the unprivileged user can run, in bin: the build may lie in a
// folder only its owner can enter (a home folder of mode 0700, a mktemp -d folder). Empty, with
// the reason in why, when that user cannot run it there either.
std::string CopyForNobody(const testing_support::TempDir& bin, std::string& why) {
  const std::string copy = bin.File("bansan");
  std::error_code ec;
  fs::copy_file(BANSAN_BINARY, copy, fs::copy_options::overwrite_existing, ec);
  if (!ec) fs::permissions(copy, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec, ec);
  if (!ec) fs::permissions(bin.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec, ec);
  if (ec) {
    why = "cannot copy the program to " + copy + ": " + ec.message();
    return "";
  }
  const pid_t pid = fork();
  if (pid == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    _exit(access(copy.c_str(), X_OK) == 0 ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    why = "user 65534 cannot run " + copy + " (is " + bin.path() + " in a private folder, or on a noexec file system?)";
    return "";
  }
  return copy;
}

// Runs the sqlite3 shell on a file of the folder, as the README invites the user to.
void Sqlite3(Folder& f, const std::string& file, const std::string& sql) {
  std::vector<std::string> args = {"sqlite3", "-batch", f.dir().File(file), sql};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawnp(&pid, "sqlite3", nullptr, nullptr, argv.data(), environ), 0);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << sql;
}

// Blanks as a blob literal of n bytes.
std::string Blanks(int n) {
  std::string s = "x'";
  for (int i = 0; i < n; ++i) s += "20";
  return s + "'";
}

// The exit writes the configuration into MIZORAN.CFB and renames it over MIZORAN.CFG: a dish
// database under either name, or the same file under another name, would lose every dish.
TEST(Hostile, ADatabaseThatIsTheConfigurationOrItsTemporaryIsRefused) {
  struct Case {
    const char* what;
    std::string argument;              // empty: the configuration names the database
    std::vector<std::string> config;
    void (*make)(Folder&);
  };
  const Case cases[] = {
      {"argument MIZORAN.CFB", "MIZORAN.CFB", {"ALARM = OFF"}, [](Folder&) {}},
      {"argument in lower case", "mizoran.cfg", {"ALARM = OFF"}, [](Folder&) {}},
      {"configuration names an existing MIZORAN.CFB", "", {"MIZORANFILE = Mizoran.Cfb"},
       [](Folder& f) { f.Dishes({MakeDish(1, "肉じゃが")}, "MIZORAN.CFB"); }},
      {"hard link named MIZORAN.CFB", "DATA.MIZ", {"ALARM = OFF"},
       [](Folder& f) {
         f.Dishes({MakeDish(1, "肉じゃが")}, "DATA.MIZ");
         fs::create_hard_link(f.dir().File("DATA.MIZ"), f.dir().File("MIZORAN.CFB"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folder f;
    f.WriteSjisLines("MIZORAN.CFG", c.config);
    c.make(f);
    const std::string config = f.dir().Read("MIZORAN.CFG");
    const bool had_cfb = f.dir().Exists("MIZORAN.CFB");
    const std::string cfb = had_cfb ? f.dir().Read("MIZORAN.CFB") : "";
    std::vector<std::string> args;
    if (!c.argument.empty()) args.push_back(c.argument);
    Result run = f.Script("<ESC> <RET>", args);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("設定ファイルの名前です"), std::string::npos) << run.err;
    EXPECT_EQ(f.dir().Read("MIZORAN.CFG"), config);
    EXPECT_EQ(f.dir().Exists("MIZORAN.CFB"), had_cfb);
    if (had_cfb) {
      EXPECT_EQ(f.dir().Read("MIZORAN.CFB"), cfb);
    }
  }
}

// A MIZORAN.CFB planted as a link to a file outside the folder: the exit removes the link and
// writes a file of its own, so the file pointed to is never touched. The configuration keeps
// its mode (a user who made it private finds it private).
TEST(Hostile, APlantedTemporaryLinkIsNotFollowedAndTheConfigurationKeepsItsMode) {
  for (const bool hard : {false, true}) {
    SCOPED_TRACE(hard ? "hard link" : "symbolic link");
    testing_support::TempDir outside;
    outside.Write("victim", "precious\r\n");
    Folder f;
    f.WriteSjisLines("MIZORAN.CFG", {"ALARM = OFF"});
    fs::permissions(f.dir().File("MIZORAN.CFG"), fs::perms::owner_read | fs::perms::owner_write);
    hard ? fs::create_hard_link(outside.File("victim"), f.dir().File("MIZORAN.CFB"))
         : fs::create_symlink(outside.File("victim"), f.dir().File("MIZORAN.CFB"));
    Result run = f.Script("<ESC> <RET>");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(outside.Read("victim"), "precious\r\n");
    EXPECT_EQ(f.dir().Read("MIZORAN.CFG"), "ALARM = OFF\r\n");
    EXPECT_FALSE(fs::exists(fs::symlink_status(f.dir().File("MIZORAN.CFB"))));
    EXPECT_EQ(fs::status(f.dir().File("MIZORAN.CFG")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
  }
}

// A FIFO or a device under the configuration's name used to hang the start-up (no writer ever
// comes) or end it with bad_alloc (a device never ends). Both are refused at once.
TEST(Hostile, AConfigurationThatIsAFifoOrADeviceIsRefusedWithoutWaiting) {
  for (const bool fifo : {true, false}) {
    SCOPED_TRACE(fifo ? "fifo" : "/dev/zero");
    Folder f;
    const std::string cfg = f.dir().File("MIZORAN.CFG");
    if (fifo) {
      ASSERT_EQ(mkfifo(cfg.c_str(), 0644), 0);
    } else {
      fs::create_symlink("/dev/zero", cfg);
    }
    Outcome run = RunBansan(f, "<SNAP> <RET> <ESC> <RET>", {});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("[RET:確認] MIZORAN.CFG を読めません(特殊なファイルです)"), std::string::npos)
        << run.out.substr(0, 3000);
    EXPECT_TRUE(fifo ? fs::is_fifo(cfg) : fs::is_symlink(cfg));
  }
}

// Root reads every file, so the unreadable configuration is tried as another user.
TEST(Hostile, AConfigurationWithoutReadPermissionIsReportedAndLeftAlone) {
  Folder f;
  f.WriteSjisLines("MIZORAN.CFG", {"MIZORANFILE = MINE.MIZ"});
  fs::permissions(f.dir().File("MIZORAN.CFG"), fs::perms::none);
  fs::permissions(f.path(), fs::perms::all);
  RunOptions as;
  testing_support::TempDir bin;
  if (geteuid() == 0) {
    std::string why;
    as.binary = CopyForNobody(bin, why);
    if (as.binary.empty()) GTEST_SKIP() << why;
    as.as_nobody = true;
  }
  Outcome run = RunBansan(f, "<SNAP> <RET> <SNAP> <ESC> <RET>", {}, as);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("[RET:確認] MIZORAN.CFG を読めません(読む許可がありません) 既定の設定で続けます."),
            std::string::npos)
      << run.out.substr(0, 3000);
  EXPECT_NE(run.out.find("DataFile:MIZORAN.MIZ"), std::string::npos);
  fs::permissions(f.dir().File("MIZORAN.CFG"), fs::perms::owner_read);
  EXPECT_EQ(f.dir().Read("MIZORAN.CFG"), "MIZORANFILE = MINE.MIZ\r\n");
  EXPECT_FALSE(f.dir().Exists("MIZORAN.CFB"));
}

// Rows the sqlite3 shell writes: TEXT literals, texts shorter and longer than their fields, a
// name as wide as its field ending in a lone lead byte, negative and doubled numbers. The list
// shows them, sort and renumber reaches every one once, and the detail area keeps its "]".
TEST(Hostile, RowsWrittenByTheShellAreShownAndRenumbered) {
  Folder f;
  f.Dishes({MakeDish(4, "肉じゃが")});
  const std::string rest = ", 'Main', '', 1, 10, 100, '', '', '', 0);";
  Sqlite3(f, "MIZORAN.MIZ",
          "INSERT INTO MN VALUES (7, 'Soup'" + rest + "INSERT INTO MN VALUES (-2, 'Bread'" + rest +
              "INSERT INTO MN VALUES (7, 'A name much longer than thirty bytes'" + rest +
              // 29 blanks and 0x96, the lead byte of 味 本 麺: once it took the "]" as its trail.
              "INSERT INTO MN VALUES (9, x'414243" + Blanks(26).substr(2, 52) + "96', x'', x'', 0, 0, 0, " +
              Blanks(120) + ", x'', x'', 0);");
  Result run = f.Script("<SNAP> <CLR> <SNAP> <DOWN> <DOWN> <DOWN> <SNAP>");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string tail = "                             1  10  100";
  const std::string none = "                                                   0   0    0";
  // Doubled numbers show the first dish of the number twice until they are renumbered.
  const std::vector<std::string> before = {
      "   -2. Bread                Main" + tail, "    4. 肉じゃが" + none.substr(5),
      "    7. Soup                 Main" + tail, "    7. Soup                 Main" + tail,
      "    9. ABC" + none};
  for (int r = 3; r <= 7; ++r) EXPECT_EQ(run.snaps[0].Row(r), before[static_cast<size_t>(r - 3)]) << r;
  // TEXT sorts before BLOB: the shell's rows first, bytewise, then the program's own.
  const std::vector<std::string> renumbered = {
      "    1. A name much longer t Main" + tail, "    2. Bread                Main" + tail,
      "    3. Soup                 Main" + tail, "    4. ABC" + none,
      "    5. 肉じゃが" + none.substr(5)};
  for (int r = 3; r <= 7; ++r) EXPECT_EQ(run.snaps[1].Row(r), renumbered[static_cast<size_t>(r - 3)]) << r;
  EXPECT_EQ(run.snaps[1].Row(8), "");
  EXPECT_NE(run.snaps[1].Row(16).find("[   5/   5]"), std::string::npos);
  EXPECT_EQ(run.snaps[2].Row(19), " 献立[ABC                           ] ｼﾞｬﾝﾙ[                    ] 最終[      ]");
}

// A row no program of ours writes (an integer beyond 16 bits, a NULL text) is not guessed at:
// the run ends with a message naming the column and the row, and the file stays as it was.
TEST(Hostile, RowsThatNoDishCanHoldEndTheRunWithTheirPlaceAndLeaveTheFile) {
  struct Case {
    const char* what;
    std::string sql;
    const char* message;
  };
  const std::string values = "x'', x'', 0, 0, 0, " + Blanks(120) + ", x'', x'', 0";
  const Case cases[] = {
      {"calories beyond 16 bits",
       "INSERT INTO MN VALUES (1, x'41', x'', x'', 0, 0, 40000, " + Blanks(120) + ", x'', x'', 0);",
       "値が範囲 -32768～32767 の外です: CAL（行 1） = 40000"},
      {"a NULL name in a table made by another tool",
       "DROP TABLE MN; CREATE TABLE MN (NUMBER, MIZORAN, JANRU, BOOK, PAGE, JIKAN, CAL, ZAIRYOU, "
       "HIZUKE, MEMO, \"CHECK\"); INSERT INTO MN VALUES (1, NULL, " + values + ");",
       "文字列でない値があります: MIZORAN（行 1）"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folder f;
    f.Dishes({});
    Sqlite3(f, "MIZORAN.MIZ", c.sql);
    const std::string before = f.dir().Read("MIZORAN.MIZ");
    Result run = f.Script("<SNAP>");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(std::string("bansan: MIZORAN.MIZ: ") + c.message), std::string::npos) << run.err;
    EXPECT_EQ(f.dir().Read("MIZORAN.MIZ"), before);
    EXPECT_FALSE(f.dir().Exists("MIZORAN.MIZ-journal"));
  }
}

TEST(ScriptModeHostile, AKeyFileThatIsAFolderIsAScriptError) {
  Folder f;
  fs::create_directory(f.dir().File("keys"));
  Outcome o = RunBansan(f, "", {}, {.script_path = f.dir().File("keys"), .broken_stdout = false, .as_nobody = false, .binary = ""});
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.err.find("keys を読めません(フォルダです)"), std::string::npos) << o.err;
  EXPECT_TRUE(o.out.empty());
  EXPECT_FALSE(f.dir().Exists("MIZORAN.MIZ")) << "nothing may run";
}

// The snapshots are what a test compares; when they cannot be written the run has failed.
TEST(ScriptModeHostile, SnapshotsThatCannotBeWrittenFailTheRun) {
  Folder f;
  Outcome o = RunBansan(f, "<SNAP>", {}, {.script_path = "", .broken_stdout = true, .as_nobody = false, .binary = ""});
  EXPECT_NE(o.status, 0);
  EXPECT_NE(o.err.find("標準出力に書き込めません"), std::string::npos) << o.err;
}

// A script is kept as its text and read step by step: a long one costs its own bytes, not a
// step object per key (a 100 MB script once took 6 GB).
TEST(ScriptModeHostile, ALongScriptCostsNoMoreMemoryThanItsText) {
  Folder f;
  const size_t kKeys = 4u << 20;
  std::string keys = "<ESC> <RET> \"";
  keys.append(kKeys, 'a');
  keys += "\"\n";
  for (int i = 0; i < 100000; ++i) keys += "<IDLE> ";
  // The peak a child reports includes what it was before its exec, a copy of this test
  // program; a short script's run gives that base, the long one may add little more.
  Outcome base = RunBansan(f, "<ESC> <RET>", {});
  Outcome o = RunBansan(f, keys, {});
  ASSERT_EQ(o.status, 0) << o.err;
  // Its text twice at most; a step per key would be 4M of them, some 200 MB.
  EXPECT_LT(o.max_rss_kb - base.max_rss_kb, 48 * 1024) << o.max_rss_kb << " " << base.max_rss_kb;
}

}  // namespace
}  // namespace e2e
