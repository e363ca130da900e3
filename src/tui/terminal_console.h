// The console on a real terminal through ncursesw: the cell screen is sent as UTF-8, only the
// cells that changed since the last frame; PC keys stand for the keys of the original keyboard.
#pragma once

#include <array>
#include <string>

#include "tui/console.h"
#include "tui/terminal_keys.h"

namespace tui {

class TerminalConsole : public Console {
 public:
  // Takes over the terminal. SIGTERM, SIGHUP and SIGINT end the program through InputEnded,
  // so the terminal is restored and the database closed on the way out; so does the end of
  // input (status 129, as a hang-up). Throws std::runtime_error with a message for the user
  // when TERM names no terminal known here or one that cannot place the cursor.
  TerminalConsole();
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  std::string PollKey() override;
  void Beep() override;
  uint8_t ModifierStatus() const override { return modifiers_; }
  DateTime Now() const override;
  void Idle() override;
  void Flush() override { Present(); }

  // Gives the terminal back (also done by the destructor).
  void Restore();

 private:
  struct Shown {
    Cell cell;
    int graphics = -1;
  };
  void Present();
  void DrawCell(int row, int col, bool wide_pair);
  bool LargeEnough() const;
  void ShowTooSmall();
  void CheckSignal();
  // Whether a wake-up of the wait on standard input (poll's revents) means its end.
  bool InputAtEnd(short revents);

  bool active_ = false;
  bool too_small_ = false;
  int signal_fd_ = -1;
  uint8_t modifiers_ = 0;
  std::array<Shown, Screen::kRows * Screen::kCols> shown_{};
  PagingCodes paging_;
  bool input_seen_ = false;  // a key was read since the last wake-up of Idle
  int empty_wakeups_ = 0;
  // The terminal's cursor-style sequences (DECSCUSR, terminfo "Ss"/"Se"), when it has them,
  // and the style sent last (-1: none yet, the terminal's own).
  const char* set_style_ = nullptr;
  const char* reset_style_ = nullptr;
  int style_sent_ = -1;
  void SendCursorStyle(int style);
};

}  // namespace tui
