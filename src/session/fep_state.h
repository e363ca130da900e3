// What the input front end keeps for the whole run: the switching tool found at the first
// command, the two saved on/off states, and whether switching was given up.
#pragma once

#include <chrono>
#include <string>

namespace session {

struct FepState {
  enum class Kind { kNone, kFcitx, kIbus };
  // The input method's tool: fcitx5-remote or fcitx-remote (switches it on and off), or ibus
  // (chooses the engine). kNone when none was found, and then every command does nothing.
  Kind kind = Kind::kNone;
  std::string remote;     // its absolute path; empty with kNone
  std::string gsettings;  // with ibus: where the preload list is asked for; may be empty
  // With ibus: the keyboard layout (an "xkb:" engine) that was in use when "ON" chose an
  // input method engine, which "OFF" goes back to.
  std::string layout;
  int saved1 = 0;  // 0 before the first command; then -1, or what "SAVE" found: 1 on, -1 off
  int saved2 = 0;  // -1 from the first command on, or what "SAVE2" found
  bool on = false;  // switched on by us and not off again since
  // How long each call of the tool is given: an input method that hangs must not freeze the
  // editor.
  std::chrono::milliseconds limit{200};
  // A tool that once had to be killed for not answering is not called again in this run:
  // it would hold up every field.
  bool gave_up = false;
  bool ending = false;  // the run is ending: a tool given up then is given up without a word

  // The tool is looked for once, at the first command; one installed later is not seen.
  bool detected() const { return saved1 != 0; }
};

}  // namespace session
