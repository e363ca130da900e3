// Running the desktop input method's switching tool: found on the absolute entries of PATH,
// run without a shell, never allowed to hold the program up or to outlive its call.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace fep {

// The first absolute entry of path_list (a PATH value) that holds an executable regular file
// called name, joined with name; empty when there is none. Empty and relative entries are
// skipped: they name the current folder, where the data files lie and anyone may leave a
// program of that name.
std::string FindOnPath(std::string_view path_list, std::string_view name);

struct RunResult {
  bool started = false;   // the program could be run at all
  bool finished = false;  // it ended by itself within the limit (else it was killed)
  int status = -1;        // its exit status when it finished normally
  std::string output;     // the start of its standard output, when asked for
};

// Runs program with the fixed arguments: standard input and error on /dev/null, standard
// output kept (its first bytes) when capture is set and discarded otherwise, no descriptor of
// ours inherited. A run not ended within limit is killed with everything it started, and
// reaped: no child is ever left behind.
RunResult RunBriefly(const std::string& program, const std::vector<std::string>& args,
                     bool capture, std::chrono::milliseconds limit);

}  // namespace fep
