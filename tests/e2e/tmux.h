// Runs the real program in a detached tmux pane of 80 x 25 (or 24) and reads its screen back,
// for the tests that go through a real terminal.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace e2e {

// A snapshot row as a terminal draws it: a glyph that the terminal shows one column wide
// although it takes two cells (arrows, ○, Greek) is followed by the blank the console adds;
// the one-cell full block shows as a blank.
// Trailing blanks are dropped. Needs a UTF-8 LC_CTYPE.
std::string AsTerminalShows(const std::string& row);

// The standard output of a shell command.
std::string ShellOutput(const std::string& command);

// True when tmux can be run at all (tests skip otherwise).
bool HaveTmux();

class Tmux {
 public:
  // Starts bansan in folder; env ("NAME=value ...", quoted for the shell) goes before it,
  // after (shell text: a redirection, a following command) after its name.
  explicit Tmux(const std::string& folder, const std::string& env = "", const std::string& after = "",
                int rows = 25);
  // Starts an interactive shell in folder instead, with job control, for the tests that type
  // their commands (BANSAN names the program there) and suspend and resume it.
  struct Shell {};
  Tmux(Shell, const std::string& folder);
  ~Tmux();
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  // tmux send-keys arguments: key names ("Enter", "NPage") or, after "-l", literal text.
  void Keys(const std::string& keys);
  // The 25 rows, trailing blanks dropped (the 25th empty on a pane of 24).
  std::vector<std::string> Screen();
  // Waits (up to 10 s) until row r (1-25) reads as wanted; returns the screen seen last.
  std::vector<std::string> WaitFor(int r, const std::string& wanted);
  // Waits (up to 10 s) until ok(rows) holds; returns the screen seen last.
  std::vector<std::string> WaitUntil(const std::function<bool(const std::vector<std::string>&)>& ok);
  // Sets the pane's size, which the program learns as a terminal resize.
  void Resize(int cols, int rows);
  // From now on, appends what the program writes to the terminal, escape sequences and all,
  // to file.
  void PipeOutput(const std::string& file);
  bool Alive();
  // The process id of the program when the pane runs it under a shell (after given), else 0.
  int ProgramPid();
  // Waits (up to 10 s) for the program to end; false when it still runs.
  bool Ended();

 private:
  void Run(const std::string& args);
  std::string Output(const std::string& args);
  std::string socket_;
};

}  // namespace e2e
