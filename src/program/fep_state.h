// What the input front end keeps for the whole run: the switching tool found at the first
// command and the two saved on/off states.
#pragma once

#include <string>

namespace program {

struct FepState {
  // The absolute path of the desktop input method's switching tool; empty when none was
  // found, and then every command does nothing.
  std::string remote;
  int saved1 = 0;  // 0 before the first command; then -1, or what "SAVE" found: 1 on, -1 off
  int saved2 = 0;  // -1 from the first command on, or what "SAVE2" found
  bool on = false;  // switched on by us and not off again since

  // The tool is looked for once, at the first command; one installed later is not seen.
  bool detected() const { return saved1 != 0; }
};

}  // namespace program
