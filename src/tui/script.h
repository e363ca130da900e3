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

// Reads the steps of a script text one at a time, in one pass: time and memory grow with the
// text, never with its square. The reader keeps only offsets; the text is passed to each call.
class ScriptReader {
 public:
  enum class Result { kStep, kEnd, kFault };
  // The next step of text; on a fault (unknown token, unclosed quote, a character with no
  // Shift-JIS form, bad hex) kFault with "line N: what" in error.
  Result Next(std::string_view text, ScriptStep& step, std::string& error);

 private:
  size_t pos_ = 0;
  int line_ = 1;
  bool in_quote_ = false;
  int quote_line_ = 0;
};

// A script text kept whole and handed out step by step, so a long script costs no more than
// its own bytes. Construct it from a text that passed CheckScript.
class ScriptText {
 public:
  explicit ScriptText(std::string text) : text_(std::move(text)) {}
  // False at the end of the script (or at a fault, which CheckScript has ruled out).
  bool Next(ScriptStep& step);

 private:
  std::string text_;
  ScriptReader reader_;
  std::string error_;
};

// Checks a whole script without keeping its steps: true, or false with "line N: what".
bool CheckScript(std::string_view text, std::string& error);
// Parses a whole script into its steps (see ScriptReader::Next for the faults).
bool ParseScript(std::string_view text, std::vector<ScriptStep>& steps, std::string& error);

}  // namespace tui
