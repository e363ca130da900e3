// The console on a real terminal: ncursesw sets the terminal up, decodes the keys and follows
// resizes; the cell screen goes out as UTF-8 by terminal_output, only the cells that changed
// since the last frame. PC keys stand for the keys of the original keyboard.
#pragma once

#include <string>

#include "tui/console.h"
#include "tui/terminal_keys.h"
#include "tui/terminal_output.h"

typedef struct _win_st WINDOW;

namespace tui {

class TerminalConsole : public Console {
 public:
  // Takes over the terminal. SIGTERM, SIGHUP, SIGINT and SIGQUIT end the program through
  // InputEnded, so the terminal is restored and the database closed on the way out; so does
  // the end of input (status 129, as a hang-up). Ctrl+\ and Ctrl+S are keys like any other
  // while it runs. Throws std::runtime_error with a message for the user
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
  int ShownRows() const override;

  // Gives the terminal back (also done by the destructor).
  void Restore();

 private:
  void Present();
  void Send(const std::string& bytes);
  bool LargeEnough() const;
  void ShowTooSmall();
  void CheckSignal();
  // Whether a wake-up of the wait on standard input (poll's revents) means its end.
  bool InputAtEnd(short revents);

  bool active_ = false;
  bool too_small_ = false;
  int signal_fd_ = -1;
  uint8_t modifiers_ = 0;
  WINDOW* input_ = nullptr;  // the pad keys are read through
  TerminalCaps caps_;
  TermState term_;     // what the terminal shows
  bool repaint_ = false;  // clear and draw every cell at the next update
  std::string notice_shown_;
  int reset_lines_ = -1;  // the terminal's height when the reset for a crash was made
  ModifiedCodes modified_;
  bool input_seen_ = false;  // a key was read since the last wake-up of Idle
  int empty_wakeups_ = 0;
  // The terminal's cursor-style sequences (DECSCUSR, terminfo "Ss"/"Se"), when it has them,
  // and the style sent last (-1: none yet, the terminal's own).
  const char* set_style_ = nullptr;
  const char* reset_style_ = nullptr;
  int style_sent_ = -1;
  // The sequence for that style, "" when it is in effect already or the terminal has none.
  std::string CursorStyle(int style);
};

}  // namespace tui
