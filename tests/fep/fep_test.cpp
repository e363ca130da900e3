#include "fep/fep.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fep/remote.h"
#include "support/temp_dir.h"
#include "tui/script_console.h"
#include "text/sjis.h"

namespace fep {
namespace {

using namespace std::chrono_literals;
using testing_support::TempDir;
using Lines = std::vector<std::string>;

// Puts fake switching tools first on PATH, so no test ever reaches the tester's own input
// method. A fake writes its arguments as one line of the log ("|" after each), and answers
// the no-argument query with the content of the state file.
class FepTest : public ::testing::Test {
 protected:
  FepTest() {
    // A fake that is only slow to start on a busy machine must not count as hanging.
    p_.fep.limit = 10s;
    std::filesystem::create_directory(bin_);
    const char* old = std::getenv("PATH");
    old_path_ = old == nullptr ? "" : old;
  }
  ~FepTest() override { ::setenv("PATH", old_path_.c_str(), 1); }

  void Tool(const std::string& name) {
    const std::string log = dir_.File("log");
    Script(name, "for a; do printf '%s|' \"$a\"; done >> " + log + "\necho >> " + log +
                     "\n[ $# -eq 0 ] && cat " + dir_.File("state") + "\nexit 0\n");
  }
  void Script(const std::string& name, const std::string& body) {
    std::string file = bin_ + "/" + name;
    std::ofstream(file) << "#!/bin/sh\n" << body;
    ::chmod(file.c_str(), 0755);
  }
  // PATH as a user would have it: the fakes first, the real folders after.
  void UseBinFirst() { ::setenv("PATH", (bin_ + ":" + old_path_).c_str(), 1); }
  void State(const std::string& answer) { dir_.Write("state", answer); }
  Lines Calls() {
    Lines calls;
    std::istringstream in(dir_.Read("log"));
    for (std::string line; std::getline(in, line);) calls.push_back(line);
    return calls;
  }

  // The fake ibus: "engine" alone prints the engine in the state file, "engine NAME" puts
  // NAME there. The fake gsettings prints the preload file. Both log as the fcitx fakes do,
  // their name first; they find sh's own commands whatever PATH the test gives.
  void Ibus(const std::string& engine, const std::string& preload) {
    const std::string log = dir_.File("log");
    State(engine + "\n");
    dir_.Write("preload", preload);
    Script("ibus", "printf 'ibus|' >> " + log + "\nfor a; do printf '%s|' \"$a\"; done >> " + log +
                       "\necho >> " + log + "\n[ \"$*\" = engine ] && { read -r e < " +
                       dir_.File("state") + "; echo \"$e\"; }\n[ $# -eq 2 ] && echo \"$2\" > " +
                       dir_.File("state") + "\nexit 0\n");
    Script("gsettings", "printf 'gsettings|' >> " + log + "\nfor a; do printf '%s|' \"$a\"; done >> " +
                            log + "\necho >> " + log + "\nread -r l < " + dir_.File("preload") +
                            "\necho \"$l\"\n");
  }
  // Only the fakes' folder: a real input-method tool of the tester's must not be found.
  void UseBinOnly() { ::setenv("PATH", bin_.c_str(), 1); }
  std::string Engine() {
    std::string e = dir_.Read("state");
    return e.substr(0, e.find('\n'));
  }

  TempDir dir_;
  std::string bin_ = dir_.File("bin");
  std::string old_path_;
  std::ostringstream out_;
  // A snapshot and one key, for the one notice that waits for a key.
  std::vector<tui::ScriptStep> steps_{{tui::ScriptStep::Kind::kSnap, "", 0},
                                      {tui::ScriptStep::Kind::kKey, "x", 0}};
  tui::ScriptConsole con_{steps_, std::nullopt, false, out_};
  session::Program p_{con_};
};

constexpr const char* kPreloadCall = "gsettings|get|org.freedesktop.ibus.general|preload-engines|";

TEST_F(FepTest, IbusGoesFromTheLayoutToTheFirstInputMethodAndBack) {
  Ibus("xkb:jp::jpn", "['xkb:jp::jpn', 'xkb:us::eng', 'mozc-jp', 'anthy']\n");
  UseBinOnly();
  p_.settings.fep = "ON";

  FepOn(p_);
  EXPECT_EQ(Engine(), "mozc-jp");
  EXPECT_TRUE(p_.fep.on);
  FepControl(p_, "SAVE");  // an input method: on
  FepOff(p_);
  EXPECT_EQ(Engine(), "xkb:jp::jpn");
  FepControl(p_, "SAVE2");  // a layout: off
  FepOff(p_);               // off already: only asked
  State("anthy\n");        // switched by hand
  FepOn(p_);                // on already: only asked
  FepOff(p_);               // back to the layout ON left
  EXPECT_EQ(Engine(), "xkb:jp::jpn");

  EXPECT_EQ(Calls(), (Lines{"ibus|engine|", kPreloadCall, "ibus|engine|mozc-jp|", "ibus|engine|",
                            "ibus|engine|", "ibus|engine|xkb:jp::jpn|", "ibus|engine|", "ibus|engine|",
                            "ibus|engine|", "ibus|engine|", "ibus|engine|xkb:jp::jpn|"}));
  EXPECT_EQ(p_.fep.saved1, 1);
  EXPECT_EQ(p_.fep.saved2, -1);
  EXPECT_FALSE(p_.fep.on);
}

TEST_F(FepTest, IbusOffWithNothingRememberedChoosesTheFirstLayout) {
  // FEP = OFF never switches on; an input method the user switched on is still switched off.
  Ibus("mozc-jp", "['mozc-jp', 'xkb:us::eng', 'xkb:jp::jpn']\n");
  UseBinOnly();
  p_.settings.fep = "OFF";
  FepOn(p_);
  FepOff(p_);
  EXPECT_EQ(Engine(), "xkb:us::eng");
  EXPECT_EQ(Calls(), (Lines{"ibus|engine|", kPreloadCall, "ibus|engine|xkb:us::eng|"}));
}

TEST_F(FepTest, IbusWithoutAnInputMethodToChooseStaysOnTheLayout) {
  for (const char* preload : {"['xkb:jp::jpn']\n", "@as []\n", "not a list\n"}) {
    SCOPED_TRACE(preload);
    std::filesystem::remove(dir_.File("log"));
    p_.fep = {};
    Ibus("xkb:jp::jpn", preload);
    UseBinOnly();
    p_.settings.fep = "ON";
    FepOn(p_);
    EXPECT_EQ(Engine(), "xkb:jp::jpn");
    EXPECT_EQ(Calls(), (Lines{"ibus|engine|", kPreloadCall}));
    EXPECT_FALSE(p_.fep.on);
  }
}

TEST_F(FepTest, IbusCountsOnlyWhenItNamesTheEngine) {
  // As ibus answers when its daemon is not running: an error and no engine.
  Script("ibus", "echo \"$*\" >> " + dir_.File("log") + "\nexit 1\n");
  UseBinOnly();
  p_.settings.fep = "ON";
  FepOn(p_);
  FepOff(p_);
  EXPECT_EQ(Calls(), (Lines{"engine"}));
  EXPECT_EQ(p_.fep.remote, "");
}

TEST_F(FepTest, FcitxComesBeforeIbus) {
  Ibus("xkb:jp::jpn", "['mozc-jp']\n");
  Tool("fcitx-remote");
  UseBinOnly();
  p_.settings.fep = "ON";
  FepOn(p_);
  EXPECT_EQ(Calls(), (Lines{"-o|"}));
}

// A tool that never answers is waited for once: every later command sends nothing, and the
// message line says so once, until the next key.
TEST_F(FepTest, ToolThatDoesNotAnswerIsGivenUpForTheRun) {
  struct Case {
    const char* tool;
    const char* fep;
  };
  const std::string log = dir_.File("log");
  const std::string hang = "echo \"$*\" >> " + log + "\nexec /bin/sleep 5\n";
  const Case cases[] = {
      {"fcitx5-remote", "OFF"},
      {"fcitx5-remote", "ON"},
      {"ibus", "ON"},  // already while it is looked for
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tool) + " FEP=" + c.fep);
    std::filesystem::remove_all(bin_);
    std::filesystem::create_directory(bin_);
    std::filesystem::remove(log);
    std::ostringstream out;
    tui::ScriptConsole con(steps_, std::nullopt, false, out);
    session::Program p(con);
    p.fep.limit = 300ms;
    p.settings.fep = c.fep;
    p.settings.alarm = "ON";
    p.msg.ShowMessage("10prompt", 24, 7, 4);
    con.Locate(19, 7);
    Script(c.tool, hang);
    UseBinOnly();

    for (int field = 0; field < 5; ++field) {
      FepOn(p);
      FepOff(p);
    }
    FepControl(p, "SAVE");
    FepControl(p, "LOAD");

    // One call (none logged when a busy machine killed it before its first line).
    EXPECT_LE(Calls().size(), 1u);
    EXPECT_TRUE(p.fep.gave_up);
    EXPECT_FALSE(p.fep.on);
    // The notice was on row 24 (the snapshot taken while it waited); the key took it away,
    // and the row and the cursor are as they were.
    const std::string snap = out.str();
    EXPECT_NE(snap.find("入力方式の切替を止めました(応答がありません)."), std::string::npos) << snap;
    EXPECT_EQ(con.screen().RowText(24).substr(0, 6), "prompt");
    EXPECT_EQ(con.cursor_row(), 19);
    EXPECT_EQ(con.cursor_col(), 7);
    EXPECT_EQ(con.beeps(), 1);
  }
}

TEST(ParseEngineListTest, ReadsTheListGsettingsPrints) {
  using Names = std::vector<std::string>;
  struct Case {
    std::string text;
    Names names;
  };
  const Case cases[] = {
      {"['xkb:jp::jpn', 'mozc-jp']\n", {"xkb:jp::jpn", "mozc-jp"}},
      {"['anthy']", {"anthy"}},
      {"  [ 'a' ,'b'  ]  \r\n", {"a", "b"}},
      {"@as []\n", {}},
      {"[]", {}},
      {R"(["it's", 'x\'y', 'back\\slash'])", {"it's", "x'y", "back\\slash"}},
      {"['', '-h', 'kkc']", {"kkc"}},  // no engine, an option: left out
      // Not such a list: nothing at all, rather than a guess.
      {"", {}},
      {"No such schema “org.freedesktop.ibus.general”\n", {}},
      {"['mozc-jp'", {}},
      {"['mozc-jp]", {}},
      {"['a' 'b']", {}},
      {"['a'] trailing", {}},
      {"[mozc-jp]", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseEngineList(c.text), c.names) << c.text;
}

TEST(ToolLimitTest, MillisecondsFromTheEnvironmentOrTheUsualLimit) {
  const struct {
    const char* value;
    int ms;
  } cases[] = {{nullptr, 200}, {"", 200},      {"1500", 1500}, {"1", 1},     {"60000", 60000},
               {"0", 200},     {"60001", 200}, {"-5", 200},    {"1e3", 200}, {" 500", 200},
               {"99999999999999999999", 200}};
  for (const auto& c : cases)
    EXPECT_EQ(ToolLimit(c.value).count(), c.ms) << (c.value == nullptr ? "(unset)" : c.value);
}

TEST_F(FepTest, CommandsSendTheirArgumentsAndHonourTheSetting) {
  Tool("fcitx5-remote");
  Tool("fcitx-remote");  // found too, but the newer tool comes first
  UseBinFirst();
  State("2\n");

  p_.settings.fep = "OFF";
  FepOn(p_);            // nothing: the setting is off
  FepOff(p_);           // always sent
  FepControl(p_, "LOAD");  // nothing saved yet: nothing sent
  p_.settings.fep = "ON";
  FepOn(p_);
  FepControl(p_, "SAVE");   // asks: on
  FepControl(p_, "LOAD");   // on again
  State("1\n");
  FepControl(p_, "SAVE2");  // asks: off
  FepControl(p_, "LOAD2");  // a saved off sends nothing
  FepControl(p_, "on");     // not a command
  FepControl(p_, "");

  EXPECT_EQ(Calls(), (Lines{"-c|", "-o|", "", "-o|", ""}));
  EXPECT_EQ(p_.fep.remote, bin_ + "/fcitx5-remote");
  EXPECT_EQ(p_.fep.saved1, 1);
  EXPECT_EQ(p_.fep.saved2, -1);
}

TEST_F(FepTest, OlderToolIsUsedWhenTheNewerIsMissing) {
  Tool("fcitx-remote");
  // Only the fake's folder: a real fcitx5-remote of the tester's must not be found first.
  ::setenv("PATH", bin_.c_str(), 1);
  State("0\n");
  FepControl(p_, "SAVE");
  FepControl(p_, "ON");
  EXPECT_EQ(Calls(), (Lines{"", "-o|"}));
  EXPECT_EQ(p_.fep.saved1, -1);  // 0: not running, so not on
}

TEST_F(FepTest, ToolIsLookedForOnceOnly) {
  ::setenv("PATH", bin_.c_str(), 1);
  FepOff(p_);  // none yet: the command does nothing, and the search is over
  EXPECT_TRUE(p_.fep.detected());
  Tool("fcitx5-remote");
  FepOff(p_);
  EXPECT_FALSE(dir_.Exists("log"));
  EXPECT_EQ(p_.fep.remote, "");
}

TEST(FindOnPathTest, OnlyAbsoluteEntriesAreSearched) {
  TempDir dir(true);
  for (const char* folder : {"rel", "abs"}) {
    std::filesystem::create_directory(folder);
    std::string file = std::string(folder) + "/fcitx5-remote";
    std::ofstream(file) << "#!/bin/sh\n";
    ::chmod(file.c_str(), 0755);
  }
  std::ofstream("fcitx5-remote") << "#!/bin/sh\n";  // in the data folder itself
  ::chmod("fcitx5-remote", 0755);
  std::filesystem::create_directory("dironly");
  std::filesystem::create_directory("dironly/fcitx5-remote");
  std::ofstream(dir.File("plain")) << "not executable";
  std::filesystem::create_directory("noexec");
  std::ofstream("noexec/fcitx5-remote") << "#!/bin/sh\n";
  ::chmod("noexec/fcitx5-remote", 0644);

  const std::string abs = dir.File("abs");
  struct Case {
    std::string path;
    std::string found;
  };
  const Case cases[] = {
      {"", ""},
      {":", ""},
      {".", ""},
      {"rel", ""},
      {"./rel:rel/", ""},
      {"::" + abs, abs + "/fcitx5-remote"},
      {"rel:" + abs + "/", abs + "/fcitx5-remote"},
      {dir.File("dironly") + ":" + abs, abs + "/fcitx5-remote"},
      {dir.File("noexec") + ":" + abs, abs + "/fcitx5-remote"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindOnPath(c.path, "fcitx5-remote"), c.found) << "PATH=" << c.path;
}

// The process's state letter from /proc: 'Z' for a zombie; nothing when it is gone.
std::optional<char> ProcessState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return std::nullopt;
  size_t paren = line.rfind(')');
  if (paren == std::string::npos || paren + 2 >= line.size()) return std::nullopt;
  return line[paren + 2];
}

pid_t ReadPid(const TempDir& dir, const std::string& name) {
  return static_cast<pid_t>(std::stol(dir.Read(name)));
}

TEST_F(FepTest, ToolThatHangsIsKilledWithWhatItStartedAndReaped) {
  Script("fcitx5-remote", "echo $$ > " + dir_.File("child") + "\n/bin/sleep 30 &\necho $! > " +
                              dir_.File("grandchild") + "\nwait\n");
  // A generous limit, so that even a loaded machine has started the tool and its sleep
  // before the kill; the kill and the reaping are what is tested here.
  RunResult hung = RunBriefly(bin_ + "/fcitx5-remote", {"-o"}, false, 3000ms);
  EXPECT_TRUE(hung.started);
  EXPECT_FALSE(hung.finished);
  ASSERT_TRUE(dir_.Exists("child") && dir_.Exists("grandchild"));

  // The child itself is reaped: no process of that number is left at all.
  EXPECT_EQ(ProcessState(ReadPid(dir_, "child")), std::nullopt);
  // What it started was killed too; whoever inherits it reaps it in its own time. The kill
  // takes a moment to land on a busy machine, so it is given ample time (the sleep it runs
  // would last 30 seconds).
  const pid_t grandchild = ReadPid(dir_, "grandchild");
  auto dead = [grandchild] {
    std::optional<char> state = ProcessState(grandchild);
    return !state || *state == 'Z';
  };
  for (int i = 0; i < 1000 && !dead(); ++i) ::usleep(10000);
  EXPECT_TRUE(dead());

  RunResult r = RunBriefly(bin_ + "/fcitx5-remote", {}, true, 100ms);
  EXPECT_TRUE(r.started);
  EXPECT_FALSE(r.finished);
}

TEST_F(FepTest, ToolGetsNullStreamsAndNoDescriptorOfOurs) {
  // A descriptor opened without close-on-exec, as a library might leave one.
  int leaked = ::open(dir_.File("state").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(leaked, 3);
  Script("fds", "cd /proc/$$/fd && for f in *; do echo \"$f $(readlink $f)\" >&9; done 9>> " +
                    dir_.File("fds") + "\necho out\necho err >&2\n");
  RunResult quiet = RunBriefly(bin_ + "/fds", {}, false, 2000ms);
  RunResult asked = RunBriefly(bin_ + "/fds", {}, true, 2000ms);
  ::close(leaked);

  EXPECT_TRUE(quiet.finished && asked.finished);
  EXPECT_EQ(quiet.output, "");
  EXPECT_EQ(asked.output, "out\n");
  std::istringstream in(dir_.Read("fds"));
  Lines fds;
  for (std::string line; std::getline(in, line);) fds.push_back(line);
  auto has = [&fds](const std::string& line) {
    return std::find(fds.begin(), fds.end(), line) != fds.end();
  };
  EXPECT_TRUE(has("0 /dev/null") && has("1 /dev/null") && has("2 /dev/null"));
  // Both runs: standard input and error on /dev/null each time.
  EXPECT_EQ(std::count(fds.begin(), fds.end(), "0 /dev/null"), 2);
  EXPECT_EQ(std::count(fds.begin(), fds.end(), "2 /dev/null"), 2);
  // The shell reading the script holds one descriptor of its own; ours must not be there.
  for (const std::string& line : fds)
    EXPECT_EQ(line.find(dir_.File("state")), std::string::npos) << line;
}

TEST(RunBrieflyTest, MissingProgramIsNotStarted) {
  RunResult r = RunBriefly("/nonexistent/fcitx5-remote", {"-o"}, false, 200ms);
  EXPECT_FALSE(r.started);
}

}  // namespace
}  // namespace fep
