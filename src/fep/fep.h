// The input front end: the desktop's input method, switched on around Japanese text fields
// and off after them through its switching tool (fcitx5-remote, else fcitx-remote).
#pragma once

#include <string_view>

#include "program/program.h"

namespace fep {

// "ON", "OFF", "SAVE", "LOAD", "SAVE2" or "LOAD2"; any other text does nothing. The first
// command looks for the tool; without one every command does nothing. "SAVE" ("SAVE2") asks
// whether the input method is on and keeps the answer; "LOAD" ("LOAD2") switches it on again
// only when the kept answer was on.
void FepControl(program::Program& p, std::string_view command);

// Before a Japanese field: "ON", only when the FEP setting is "ON".
void FepOn(program::Program& p);
// After it: "OFF", whatever the setting.
void FepOff(program::Program& p);

}  // namespace fep
