// A fake input-method switching tool (fcitx5-remote) first on PATH while it lives, so a test
// that edits a Japanese field never reaches the tester's own input method. It writes the
// arguments of each call as one line of its log.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace e2e {

class FakeRemote {
 public:
  explicit FakeRemote(const testing_support::TempDir& dir)
      : bin_(dir.File("fake-bin")), log_(dir.File("fake-remote.log")) {
    std::filesystem::create_directory(bin_);
    const std::string tool = bin_ + "/fcitx5-remote";
    std::ofstream(tool) << "#!/bin/sh\necho \"$*\" >> '" << log_ << "'\n";
    ::chmod(tool.c_str(), 0755);
    const char* old = std::getenv("PATH");
    old_path_ = old == nullptr ? "" : old;
    ::setenv("PATH", path().c_str(), 1);
    // A shell script may take longer than the usual limit to answer on a busy machine, and a
    // tool given up would take a key of the test away with its notice.
    ::setenv("BANSAN_FEP_TIMEOUT", "10000", 1);
  }
  ~FakeRemote() {
    ::setenv("PATH", old_path_.c_str(), 1);
    ::unsetenv("BANSAN_FEP_TIMEOUT");
  }
  FakeRemote(const FakeRemote&) = delete;
  FakeRemote& operator=(const FakeRemote&) = delete;

  // The PATH the program is run with: the fake first, the real folders after.
  std::string path() const { return bin_ + ":" + old_path_; }
  // One line per call, its arguments joined by blanks; empty when it was never called.
  std::string Calls() const {
    std::ifstream in(log_);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::string bin_, log_, old_path_;
};

}  // namespace e2e
