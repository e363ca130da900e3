// The headless console: keys come from a parsed key script, snapshots of the screen go to a
// stream, the clock is fixed or real and moves by <TICK n>, and nothing ever waits.
#pragma once

#include <optional>
#include <ostream>
#include <vector>

#include "tui/console.h"
#include "tui/script.h"

namespace tui {

class ScriptConsole : public Console {
 public:
  ScriptConsole(std::vector<ScriptStep> steps, std::optional<DateTime> clock, bool colours,
                std::ostream& out);
  // Steps read from the text as the polls reach them.
  ScriptConsole(ScriptText script, std::optional<DateTime> clock, bool colours, std::ostream& out);

  // "" until StartInput; then the script's next key. A used-up script writes the final
  // snapshot and throws InputEnded{0}.
  std::string PollKey() override;
  void Beep() override { ++beeps_; }
  uint8_t ModifierStatus() const override { return modifiers_; }
  DateTime Now() const override;
  // Never waits. A wait for a key during start-up (a message to acknowledge) takes keys
  // from the script at once, since no key could ever come otherwise.
  void Idle() override { started_ = true; }
  void StartInput() override { started_ = true; }

  // The final snapshot of a program that ended by itself.
  void Finish();
  int beeps() const { return beeps_; }

 private:
  void WriteSnapshot(bool final);
  // The next step of the script; false when it is used up.
  bool NextStep(ScriptStep& step);

  std::vector<ScriptStep> steps_;
  size_t next_ = 0;
  std::optional<ScriptText> text_;
  std::optional<DateTime> clock_;
  long tick_seconds_ = 0;
  bool colours_;
  std::ostream& out_;
  bool started_ = false;
  bool finished_ = false;
  uint8_t modifiers_ = 0;
  int beeps_ = 0;
  int snaps_ = 0;
};

// "YYYY-MM-DD HH:MM:SS" -> DateTime; nullopt when malformed or not a real date.
std::optional<DateTime> ParseDateTime(std::string_view text);

}  // namespace tui
