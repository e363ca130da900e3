// One run of a program on its own pseudo-terminal, as a person would start it in xterm: keys go
// in through the master side, everything it writes is counted and fed to a VtScreen.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "support/vt_screen.h"

namespace bench {

using testing_support::VtScreen;

class PtySession {
 public:
  // Starts program (an absolute path) in folder with TERM=xterm-256color and LANG=C.UTF-8.
  PtySession(const std::string& program, const std::string& folder, int rows, int cols);
  // A program still running is killed: a failed figure must not leave it behind.
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Reads the output for ms milliseconds, or less once the program has closed the terminal.
  // Returns the bytes read.
  size_t Read(int ms);
  // Reads until nothing came for quiet_ms, or until max_ms passed. Returns the bytes read.
  size_t Settle(int quiet_ms, int max_ms);
  void Send(std::string_view keys);
  // Sets the window size, which sends SIGWINCH to the program.
  void Resize(int rows, int cols);
  // Reads on until the program has ended; false when it has not within ms.
  bool WaitExit(int ms);

  pid_t pid() const { return pid_; }
  bool exited() const { return exited_; }
  int wait_status() const { return status_; }
  // utime + stime of the running program, in seconds, from /proc (clock-tick resolution).
  double CpuSeconds() const;
  // Time on a CPU in seconds from /proc/PID/schedstat (nanoseconds), or -1 when not offered.
  double ScheduledSeconds() const;
  // VmHWM of the running program in KiB, or -1. Unlike the rusage of a forked child, it starts
  // afresh at exec and so leaves out the memory of the process that forked it.
  long PeakRssKib() const;
  const VtScreen& screen() const { return screen_; }
  // From KeepOutput(true) on, what is read is also kept, until TakeOutput hands it over.
  void KeepOutput(bool keep) { keep_ = keep; }
  std::string TakeOutput();

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  bool closed_ = false, exited_ = false;
  int status_ = 0;
  VtScreen screen_;
  bool keep_ = false;
  std::string kept_;
};

}  // namespace bench
