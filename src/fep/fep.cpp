#include "fep/fep.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "fep/remote.h"

namespace fep {

namespace {

using namespace std::chrono_literals;

// The tool gets this long; an input method that hangs must not freeze the editor.
constexpr auto kLimit = 200ms;

void Detect(program::FepState& s) {
  s.saved1 = -1;
  s.saved2 = -1;
  const char* path = std::getenv("PATH");
  if (path == nullptr) return;
  s.remote = FindOnPath(path, "fcitx5-remote");
  if (s.remote.empty()) s.remote = FindOnPath(path, "fcitx-remote");
}

void Send(const program::FepState& s, const char* option) {
  RunBriefly(s.remote, {option}, false, kLimit);
}

// The no-argument form prints 2 while the input method is on (1 off, 0 not running).
int AskState(const program::FepState& s) {
  RunResult r = RunBriefly(s.remote, {}, true, kLimit);
  size_t first = r.output.find_first_not_of(" \t\r\n");
  bool on = r.finished && first != std::string::npos && r.output[first] == '2' &&
            r.output.find_first_not_of(" \t\r\n", first + 1) == std::string::npos;
  return on ? 1 : -1;
}

}  // namespace

void FepControl(program::Program& p, std::string_view command) {
  program::FepState& s = p.fep;
  const bool known = command == "ON" || command == "OFF" || command == "SAVE" ||
                     command == "LOAD" || command == "SAVE2" || command == "LOAD2";
  if (!known) return;
  if (!s.detected()) Detect(s);
  if (s.remote.empty()) return;

  if (command == "ON") {
    Send(s, "-o");
    s.on = true;
  } else if (command == "OFF") {
    Send(s, "-c");
    s.on = false;
  } else if (command == "SAVE") {
    s.saved1 = AskState(s);
  } else if (command == "SAVE2") {
    s.saved2 = AskState(s);
  } else if (command == "LOAD") {
    // Only ever switches on again: a saved off leaves the input method as it is.
    if (s.saved1 == 1) Send(s, "-o"), s.on = true;
  } else if (command == "LOAD2") {
    if (s.saved2 == 1) Send(s, "-o"), s.on = true;
  }
}

void FepOn(program::Program& p) {
  if (p.settings.fep == "ON") FepControl(p, "ON");
}

void FepOff(program::Program& p) { FepControl(p, "OFF"); }

}  // namespace fep
