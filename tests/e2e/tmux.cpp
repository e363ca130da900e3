/*
 * Turns each operation on the pane into one tmux command line for the shell. Both constructors
 * name the server's socket after the test's process id, and later commands find the pane through
 * it until the destructor kills the server; one Tmux must therefore be gone before the next is
 * made in the same process. Run serves commands whose outcome is dropped, Output those whose text
 * is read. Paths and keys are pasted in unescaped, so callers do the quoting.
 */
#include "e2e/tmux.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <thread>

#include "text/sjis.h"

namespace e2e {

std::string ShellOutput(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  // A command that cannot be started looks the same as one that prints nothing.
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

namespace {

std::string RTrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

std::string AsTerminalShows(const std::string& row) {
  std::string out;
  size_t i = 0;
  while (i < row.size()) {
    size_t start = i;
    auto cp = text::sjis::DecodeUtf8(row, i);
    // The decoder moves i past the character; text it cannot decode ends the row there.
    if (!cp) break;
    // The one-cell graphics: the full block is drawn as a blank in the cell's colour, the
    // vertical bar as one column.
    if (*cp == U'\u2588') {
      out += ' ';
      continue;
    }
    out.append(row, start, i - start);
    // ASCII, the vertical bar and half-width katakana fill one cell, so no blank follows them.
    const bool single = *cp < 0x80 || *cp == U'\u2502' || (*cp >= 0xFF61 && *cp <= 0xFF9F);
    if (!single && ::wcwidth(static_cast<wchar_t>(*cp)) == 1) out += ' ';
  }
  return RTrim(out);
}

bool HaveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

Tmux::Tmux(const std::string& folder, const std::string& env, const std::string& after, int rows)
    : socket_("bansan-test-" + std::to_string(getpid())) {
  // Env, program and after form one single-quoted shell command, so "sleep 1;" or a redirection
  // works there, but a single quote would end it early.
  Run("new-session -d -x 80 -y " + std::to_string(rows) + " -c '" + folder + "' '" + env +
      " ASAN_OPTIONS=detect_leaks=0 " + std::string(BANSAN_BINARY) + after + "'");
}

Tmux::Tmux(Shell, const std::string& folder) : socket_("bansan-test-" + std::to_string(getpid())) {
  Run("new-session -d -x 80 -y 25 -c '" + folder + "' -e ASAN_OPTIONS=detect_leaks=0 -e BANSAN='" +
      std::string(BANSAN_BINARY) + "' -e PS1='$ ' 'bash --norc --noprofile -i'");
}

Tmux::~Tmux() { Run("kill-server 2>/dev/null"); }

void Tmux::Keys(const std::string& keys) { Run("send-keys -t 0 " + keys); }

void Tmux::PipeOutput(const std::string& file) { Run("pipe-pane -o -t 0 'cat >> " + file + "'"); }

std::vector<std::string> Tmux::Screen() {
  std::vector<std::string> rows;
  std::string text = Output("capture-pane -p -t 0");
  size_t pos = 0, nl;
  while ((nl = text.find('\n', pos)) != std::string::npos) {
    rows.push_back(RTrim(text.substr(pos, nl - pos)));
    pos = nl + 1;
  }
  // Even a failed capture yields 25 rows, so callers may index any of them.
  rows.resize(25);
  return rows;
}

std::vector<std::string> Tmux::WaitFor(int r, const std::string& wanted) {
  std::vector<std::string> rows;
  for (int i = 0; i < 200; ++i) {
    rows = Screen();
    if (rows[static_cast<size_t>(r - 1)] == wanted) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return rows;
}

std::vector<std::string> Tmux::WaitUntil(const std::function<bool(const std::vector<std::string>&)>& ok) {
  std::vector<std::string> rows;
  // 200 looks 50 ms apart; running out is not reported, so callers test the returned screen again.
  for (int i = 0; i < 200; ++i) {
    rows = Screen();
    if (ok(rows)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return rows;
}

void Tmux::Resize(int cols, int rows) {
  Run("resize-window -t 0 -x " + std::to_string(cols) + " -y " + std::to_string(rows));
}

bool Tmux::Ended() {
  for (int i = 0; i < 200 && Alive(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return !Alive();
}

// Each live session is listed as "name: ..."; with the server gone the output is empty.
bool Tmux::Alive() { return Output("list-sessions").find(':') != std::string::npos; }

int Tmux::ProgramPid() {
  const std::string shell = Output("display-message -p -t 0 '#{pane_pid}'");
  // Looks for a child of the pane's shell; with none, atoi of the empty text gives 0.
  return std::atoi(ShellOutput("ps -o pid= --ppid " + std::to_string(std::atoi(shell.c_str()))).c_str());
}

void Tmux::Run(const std::string& args) { std::system(("tmux -L " + socket_ + " " + args).c_str()); }

std::string Tmux::Output(const std::string& args) {
  return ShellOutput("tmux -L " + socket_ + " " + args + " 2>/dev/null");
}

}  // namespace e2e
