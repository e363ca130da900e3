// Full-width one-line texts placed by a two-character code ("10" left, "01" right, "11"
// centred), and the small dialogues on the message line: yes/no, acknowledge, wait notice.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "tui/console.h"

namespace tui {

// The eight colour slots and the display mode in effect, set together from the DISPLAY setting.
struct Palette {
  std::array<int, 8> slot{0, 1, 2, 3, 4, 5, 6, 7};
  std::string mode;  // the DISPLAY value when the slots were set: "COLOR", "MONO" or empty
  // Slots and mode from a DISPLAY value ("COLOR" or anything else).
  void Set(const std::string& display);
};

// The 80-column line a message string stands for; false for an unknown placement code (the
// row keeps its text).
bool PlaceMessage(std::string_view message, std::string& line);

// The graphics colour of the band behind a message in fg on bg (both non-zero): bg, or blue (1)
// in "MONO". A band of the text's own colour would hide it (white on white is what the MONO
// slots give when the DISPLAY setting is missing), so such a band is blue instead, or black
// under blue text.
int MessageBand(std::string_view mode, int fg, int bg);

// Waits for the next key string without a busy loop: polls, idling while nothing comes.
std::string WaitKey(Console& con);

class MessageLine {
 public:
  // The settings are read at each use: alarm for every beep, display for sub-screen titles.
  MessageLine(Console& con, const Palette& palette, const std::string& alarm,
              const std::string& display)
      : con_(con), palette_(palette), alarm_(alarm), display_(display) {}

  void ShowMessage(std::string_view message, int row, int fg, int bg);
  void AlarmBeep();
  // Rows blanked in white on black; ClearLines also removes the graphics behind them.
  void ClearLines(int first, int last);
  void ClearTextLines(int first, int last);
  // RET gives true, ESC false; other keys are ignored.
  bool AskYesNo(std::string_view question, int row);
  // Waits for RET.
  void Acknowledge(std::string_view text, int row);
  // Beeps (with the alarm on) and shows the text on the row in the colours of questions until
  // the next key; then the screen is as it was before. Returns that key.
  std::string WarnUntilKey(std::string_view text, int row);
  // Shows "[text] お待ちください." and returns at once; an empty text clears the row.
  void ShowWait(std::string_view text, int row);
  void SubScreenTitle(std::string_view title);

 private:
  Console& con_;
  const Palette& palette_;
  const std::string& alarm_;
  const std::string& display_;
};

}  // namespace tui
