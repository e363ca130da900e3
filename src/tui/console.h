// The console the program draws on and reads keys from: a cell screen with a cursor and a
// current colour, a key poll that never blocks, the modifier keys, a beep and the clock.
// Two implementations: the terminal (terminal_console.h) and the script (script_console.h).
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tui/screen.h"

namespace tui {

struct DateTime {
  int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0, centi = 0;
};
// The date and time n seconds later (calendar arithmetic, no time zone).
DateTime AddSeconds(const DateTime& t, long n);
// A local time of the system's time zone (the clock's) in UTC; the hundredths are dropped.
DateTime ToUtc(const DateTime& local);

// Thrown by a console whose key source has ended (the script is used up, or the terminal
// was told to stop by a signal). The program unwinds, closing the database cleanly.
struct InputEnded {
  int exit_status = 0;
};

class Console {
 public:
  virtual ~Console() = default;

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

  // 80 x 25, colour 7, screen (text and graphics) cleared, cursor at 1, 1.
  void Init();
  void Locate(int row, int col);
  void ShowCursor(bool shown) { cursor_shown_ = shown; }
  // Cursor shape by scan lines 0-15: 0-15 a block (insert), 13-15 a low bar (overwrite).
  void CursorShape(int first, int last) { cursor_first_ = first, cursor_last_ = last; }
  // A background other than 0 with foreground 0 gives reverse video in the background's
  // colour; otherwise the foreground colour and the background is ignored. Without a
  // background the last one given is kept: Colour(0) after Colour(0, 6) is still reverse.
  void Colour(int fg);
  void Colour(int fg, int bg);
  // Prints at the cursor, which advances; never past column 80.
  void Print(std::string_view sjis);
  // Text and graphics.
  void ClearScreen();
  void Line(int x1, int y1, int x2, int y2, int colour) { screen_.Line(x1, y1, x2, y2, colour); }
  void Box(int x1, int y1, int x2, int y2, int colour, bool filled) {
    screen_.Box(x1, y1, x2, y2, colour, filled);
  }

  // The next key string, "" when none waits. Never blocks.
  virtual std::string PollKey() = 0;
  virtual void Beep() = 0;
  // The keyboard's modifier status bits (tui::key::k*Bit) as they stand for the last key.
  virtual uint8_t ModifierStatus() const = 0;
  // -1 when the modifier of that key number is held, 0 when not.
  int KeySense(int key_number) const;
  virtual DateTime Now() const = 0;
  // Waits until a key may be waiting or the clock's second changes, whichever comes first.
  virtual void Idle() = 0;
  // Shows what has been drawn so far (before long work with a wait notice on screen).
  virtual void Flush() {}
  // Called once start-up has discarded waiting keys: from here on keys are delivered.
  virtual void StartInput() {}
  // The rows of the screen the user sees: all 25, or 24 on a terminal of 24 rows, which leaves
  // out row 25 (the title). The screen itself always has 25.
  virtual int ShownRows() const { return Screen::kRows; }
  // Whether SHIFT is held for the key just polled (key number 0 or 1).
  bool ShiftHeld() const { return KeySense(0) != 0 || KeySense(1) != 0; }

  // How a widget warns of a key it refuses: the program shows the text as its warnings look
  // (on the message line, with the alarm) until the next key and gives that key back. Without
  // a warning set, nothing is shown and "" comes back: the refused key is only ignored.
  using Warning = std::function<std::string(std::string_view text)>;
  void SetWarning(Warning w) { warning_ = std::move(w); }
  std::string WarnUntilKey(std::string_view text) { return warning_ ? warning_(text) : std::string(); }

  // Whether the program has waited for a key (tui::WaitKey) since the console began: a
  // question or notice of the start-up was answered, and keys typed after the answer are the
  // user's next keys, not keys to throw away.
  bool waited_for_key() const { return waited_for_key_; }
  void NoteWaitForKey() { waited_for_key_ = true; }

  int cursor_row() const { return row_; }
  int cursor_col() const { return col_; }
  bool cursor_shown() const { return cursor_shown_; }
  int cursor_first() const { return cursor_first_; }
  int cursor_last() const { return cursor_last_; }
  uint8_t attr() const { return attr_; }

 protected:
  Screen screen_;

 private:
  int row_ = 1, col_ = 1;
  bool cursor_shown_ = true;
  int cursor_first_ = 13, cursor_last_ = 15;
  uint8_t attr_ = kAttrWhite;
  int bg_ = 0;
  bool waited_for_key_ = false;
  Warning warning_;
};

}  // namespace tui
