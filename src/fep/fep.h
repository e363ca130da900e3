// The input front end: the desktop's input method, switched on around Japanese text fields
// and off after them through its tool: fcitx5-remote, else fcitx-remote, else ibus.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "session/program.h"

namespace fep {

// "ON", "OFF", "SAVE", "LOAD", "SAVE2" or "LOAD2"; any other text does nothing. The first
// command looks for the tool; without one every command does nothing. "SAVE" ("SAVE2") asks
// whether the input method is on and keeps the answer; "LOAD" ("LOAD2") switches it on again
// only when the kept answer was on. A tool that does not answer in time is given up for the
// rest of the run, with one notice on row 24.
void FepControl(session::Program& p, std::string_view command);

// Before a Japanese field: "ON", only when the FEP setting is "ON".
void FepOn(session::Program& p);
// After it: "OFF", whatever the setting.
void FepOff(session::Program& p);
// "OFF" while the run ends (a signal, the end of the keys): nobody is left to read a notice.
void FepOffAtExit(session::Program& p);

// How long each call of the tool is given: the milliseconds of BANSAN_FEP_TIMEOUT (the
// environment's text, or nullptr), 1 to 60000, else 200. A slow desktop can give its tool
// longer before bansan gives it up for the run.
std::chrono::milliseconds ToolLimit(const char* environment_value);

// The engine names of a string list as gsettings prints it ("['xkb:jp::jpn', 'mozc-jp']",
// "@as []"), in order; empty when the text is no such list. Names that could not be engines
// (empty, or read as an option: a leading '-') are left out.
std::vector<std::string> ParseEngineList(std::string_view text);
// An engine that is a keyboard layout, not an input method.
bool IsLayout(std::string_view engine);

}  // namespace fep
