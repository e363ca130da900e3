// The key script of the headless mode: tokens read from a UTF-8 file, each a key to deliver
// or an instruction to the script console (snapshot, clock tick, idle poll).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tui {

struct ScriptStep {
  // kTick moves the clock and then answers its poll with "", like kIdle, so the next snapshot
  // shows the frame redrawn with the new time. kSnap answers no poll: the poll goes on to
  // the next step.
  enum class Kind { kKey, kShiftKey, kGrph, kIdle, kTick, kSnap };
  Kind kind = Kind::kKey;
  std::string key;  // the key string for kKey and kShiftKey
  int seconds = 0;  // for kTick
  bool operator==(const ScriptStep&) const = default;
};

// Parses a whole script. On a fault (unknown token, unclosed quote, a character with no
// Shift-JIS form, bad hex) returns false with "line N: what" in error.
bool ParseScript(std::string_view text, std::vector<ScriptStep>& steps, std::string& error);

}  // namespace tui
