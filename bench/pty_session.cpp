/*
 * Runs a program in a pseudo-terminal, types keys into it and replays its output on a screen
 * model. Output enters through Read alone, which feeds the screen and, when keeping is on, a raw
 * copy; Settle, Send and WaitExit call it, so the screen advances only during these calls. Two
 * flags track the end separately: closed_ for the terminal, exited_ for the reaped process. The
 * /proc figures must be taken before WaitExit reaps the process, as its entry then disappears.
 */
#include "pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

// Never negative, because poll takes a negative timeout as wait without end.
int MsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

}  // namespace

PtySession::PtySession(const std::string& program, const std::string& folder, int rows, int cols)
    : screen_(rows, cols) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) {
    // Only async-signal-safe work would be strictly right here; the benchmark has one thread.
    if (chdir(folder.c_str()) != 0) _exit(127);
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    // LC_ALL and LC_CTYPE would override LANG, and curses would believe COLUMNS and LINES over the
    // window size set above.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LC_MESSAGES", "COLUMNS", "LINES"}) unsetenv(name);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // Programs spawned later must not inherit the master, or the terminal would stay open after this
  // session closes it.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
}

PtySession::~PtySession() {
  // Once reaped, the pid may belong to another process, so it must not be signalled.
  if (!exited_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

// Collects output for the whole of ms, not just until the first bytes; Read(0) still takes what is
// already waiting.
size_t PtySession::Read(int ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  size_t total = 0;
  char buffer[65536];
  while (!closed_) {
    pollfd fd{master_, POLLIN, 0};
    const int ready = poll(&fd, 1, MsLeft(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      closed_ = true;  // EIO: every slave descriptor is closed, the program is gone or going
      break;
    }
    total += static_cast<size_t>(n);
    screen_.Feed(std::string_view(buffer, static_cast<size_t>(n)));
    if (keep_) kept_.append(buffer, static_cast<size_t>(n));
    // Without this, a program that prints without pause would keep poll ready and the loop running
    // past the deadline.
    if (MsLeft(deadline) == 0) break;
  }
  return total;
}

std::string PtySession::TakeOutput() {
  std::string out;
  out.swap(kept_);
  return out;
}

// Quiet means one whole Read window without a byte. With Settle(150, 5000) and a single burst at
// 10 ms, the first window ends at 150 and the empty second one at 300, when it returns.
size_t PtySession::Settle(int quiet_ms, int max_ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(max_ms);
  size_t total = 0;
  while (!closed_ && MsLeft(deadline) > 0) {
    const size_t got = Read(std::min(quiet_ms, MsLeft(deadline)));
    total += got;
    if (got == 0) break;
  }
  return total;
}

// A write may take only part of the keys, so the rest is sent in further rounds.
void PtySession::Send(std::string_view keys) {
  while (!keys.empty()) {
    const ssize_t n = write(master_, keys.data(), keys.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      Read(5);  // the program is busy writing; let it go on
      continue;
    }
    if (n < 0) throw std::runtime_error("cannot write to the terminal");
    keys.remove_prefix(static_cast<size_t>(n));
  }
}

void PtySession::Resize(int rows, int cols) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  if (ioctl(master_, TIOCSWINSZ, &size) != 0) throw std::runtime_error("cannot resize the terminal");
  screen_.Resize(rows, cols);
}

bool PtySession::WaitExit(int ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    if (!exited_) {
      const pid_t got = waitpid(pid_, &status_, WNOHANG);
      if (got == pid_) exited_ = true;
    }
    if (exited_ && closed_) return true;
    if (exited_) {
      Read(0);  // what is left in the terminal; closed_ follows
      if (!closed_) Read(20);
      closed_ = true;
      return true;
    }
    if (MsLeft(deadline) == 0) return false;
    // Read returns at once on a closed terminal, so the sleep keeps this from spinning.
    if (closed_)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    else
      Read(20);
  }
}

double PtySession::CpuSeconds() const {
  std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name may hold spaces and parentheses; the fields start after the last ')'.
  const size_t end = text.rfind(')');
  if (end == std::string::npos) throw std::runtime_error("cannot read /proc/PID/stat");
  std::istringstream fields(text.substr(end + 2));
  std::vector<std::string> f;
  for (std::string s; fields >> s;) f.push_back(s);
  // f[12] is the last field used, hence 13.
  if (f.size() < 13) throw std::runtime_error("short /proc/PID/stat");
  // Fields 14 and 15 of the file (utime, stime); f[0] is field 3.
  const double ticks = static_cast<double>(std::stoull(f[11]) + std::stoull(f[12]));
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double PtySession::ScheduledSeconds() const {
  std::ifstream in("/proc/" + std::to_string(pid_) + "/schedstat");
  unsigned long long ns = 0;
  if (!(in >> ns)) return -1;
  return static_cast<double>(ns) / 1e9;
}

long PtySession::PeakRssKib() const {
  std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
  // A process that has ended but is not yet reaped has no VmHWM line, which gives -1.
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

}  // namespace bench
