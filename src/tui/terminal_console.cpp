#include "tui/terminal_console.h"

#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include <ncurses.h>

#include "tui/keys.h"
#include "tui/terminal_cells.h"
#include "tui/terminal_keys.h"

// setupterm and tigetstr; last, as it defines macros with everyday names (lines, columns).
#include <term.h>

namespace tui {
namespace {

// End of input ends the run as a hang-up does.
constexpr int kHangUpStatus = 128 + SIGHUP;

void OnCrash(int sig) {
  // Best effort: give the user a usable terminal before the default action ends us.
  endwin();
  raise(sig);
}

// The terminal named by TERM must be known and able to put the cursor anywhere; otherwise
// the screen cannot be drawn at all. Told in the user's words, with the name to check.
void CheckTerminal() {
  const char* name = std::getenv("TERM");
  const std::string term = name != nullptr ? name : "";
  if (term.empty()) throw std::runtime_error("端末の種類 (環境変数 TERM) が設定されていません");
  int error = 0;
  if (setupterm(term.c_str(), STDOUT_FILENO, &error) != OK)
    throw std::runtime_error("端末の種類 TERM=" + term + " が分かりません (この端末の terminfo がありません)");
  const char* cup = tigetstr("cup");
  const bool addressable = cup != nullptr && cup != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  if (!addressable)
    throw std::runtime_error("端末 TERM=" + term + " はカーソルを動かせないため画面を表示できません");
}

}  // namespace

TerminalConsole::TerminalConsole() {
  std::setlocale(LC_ALL, "");
  CheckTerminal();
  // Output is UTF-8 whatever the user's locale says; the screen's text is converted from
  // Shift-JIS cell by cell.
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");

  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTERM);
  sigaddset(&stop, SIGHUP);
  sigaddset(&stop, SIGINT);
  sigprocmask(SIG_BLOCK, &stop, nullptr);
  signal_fd_ = signalfd(-1, &stop, SFD_NONBLOCK | SFD_CLOEXEC);

  struct sigaction crash {};
  crash.sa_handler = OnCrash;
  crash.sa_flags = SA_RESETHAND;
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(sig, &crash, nullptr);

  if (newterm(nullptr, stdout, stdin) == nullptr) throw std::runtime_error("端末を使えません");
  active_ = true;
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(25);
  curs_set(0);
  if (has_colors()) {
    // Every cell is drawn with an explicit pair; pair 0 stays the terminal's own, which
    // ncurses returns to after each update at no cost.
    start_color();
    use_default_colors();
    for (short fg = 0; fg < 8; ++fg)
      for (short bg = 0; bg < 8; ++bg)
        if (fg * 8 + bg > 0 && fg * 8 + bg < COLOR_PAIRS) init_pair(static_cast<short>(fg * 8 + bg), fg, bg);
  }
  paging_ = BindHostKeys();
  // The editors show insert mode by a block and overwrite mode by a low bar. curs_set's
  // "very visible" does not change the shape on today's terminals; the cursor-style sequence
  // does, where terminfo lists it.
  for (auto [name, out] : {std::pair{"Ss", &set_style_}, std::pair{"Se", &reset_style_}}) {
    const char* cap = tigetstr(name);
    if (cap != nullptr && cap != reinterpret_cast<char*>(-1)) *out = cap;
  }
}

TerminalConsole::~TerminalConsole() { Restore(); }

void TerminalConsole::SendCursorStyle(int style) {
  if (set_style_ == nullptr || style == style_sent_) return;
  putp(tiparm(set_style_, style));
  fflush(stdout);
  style_sent_ = style;
}

void TerminalConsole::Restore() {
  if (!active_) return;
  active_ = false;
  if (style_sent_ >= 0 && reset_style_ != nullptr) putp(reset_style_);
  endwin();
  if (signal_fd_ >= 0) close(signal_fd_);
  signal_fd_ = -1;
}

bool TerminalConsole::LargeEnough() const { return LINES >= Screen::kRows && COLS >= Screen::kCols; }

void TerminalConsole::ShowTooSmall() {
  if (!too_small_) {
    too_small_ = true;
    for (auto& s : shown_) s.graphics = -1;
  }
  erase();
  attrset(A_NORMAL);
  std::string notice = "端末を 80×25 以上に広げてください (いま " + std::to_string(COLS) + "×" +
                       std::to_string(LINES) + ")";
  mvaddnstr(0, 0, notice.c_str(), -1);
  curs_set(0);
  refresh();
}

void TerminalConsole::DrawCell(int row, int col, bool wide_pair) {
  const CellLook look = LookOfCell(screen_, row, col, wide_pair);
  short pair = static_cast<short>(look.fg * 8 + look.bg);
  if (pair >= COLOR_PAIRS || !has_colors()) pair = 0;
  const attr_t extra = (!has_colors() && look.reverse) ? A_REVERSE : A_NORMAL;
  cchar_t cc;
  wchar_t text[2] = {static_cast<wchar_t>(look.glyph), 0};
  setcchar(&cc, text, extra, pair, nullptr);
  mvadd_wch(row - 1, col - 1, &cc);
  if (wide_pair && look.blank_after) {
    wchar_t blank[2] = {L' ', 0};
    setcchar(&cc, blank, extra, pair, nullptr);
    mvadd_wch(row - 1, col, &cc);
  }
}

void TerminalConsole::Present() {
  if (!active_) return;
  if (!LargeEnough()) {
    ShowTooSmall();
    return;
  }
  if (too_small_) {
    too_small_ = false;
    clear();
  }
  for (int r = 1; r <= Screen::kRows; ++r) {
    for (int c = 1; c <= Screen::kCols; ++c) {
      const size_t i = static_cast<size_t>((r - 1) * Screen::kCols + (c - 1));
      const Cell& cell = screen_.At(r, c);
      const bool wide_pair = StartsWidePair(screen_, r, c);
      const int g = screen_.CellGraphics(r, c);
      if (wide_pair) {
        const int g2 = screen_.CellGraphics(r, c + 1);
        Shown& a = shown_[i];
        Shown& b = shown_[i + 1];
        if (!(a.cell == cell && a.graphics == g && b.cell == screen_.At(r, c + 1) && b.graphics == g2)) {
          DrawCell(r, c, true);
          a = {cell, g};
          b = {screen_.At(r, c + 1), g2};
        }
        ++c;
        continue;
      }
      if (!(shown_[i].cell == cell && shown_[i].graphics == g)) {
        DrawCell(r, c, false);
        shown_[i] = {cell, g};
      }
    }
  }
  const int row = cursor_row(), col = cursor_col();
  if (cursor_shown() && row >= 1 && row <= Screen::kRows && col >= 1 && col <= Screen::kCols) {
    move(row - 1, col - 1);
    curs_set(cursor_first() <= 1 ? 2 : 1);
  } else {
    curs_set(0);
  }
  refresh();
  // 2: a steady block (insert), 4: a steady underline (overwrite, scan lines 13 to 15).
  if (cursor_shown()) SendCursorStyle(cursor_first() <= 1 ? 2 : 4);
}

void TerminalConsole::CheckSignal() {
  if (signal_fd_ < 0) return;
  signalfd_siginfo info{};
  if (read(signal_fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info))
    throw InputEnded{128 + static_cast<int>(info.ssi_signo)};
}

std::string TerminalConsole::PollKey() {
  CheckSignal();
  modifiers_ = 0;
  wint_t ch = 0;
  const int rc = get_wch(&ch);
  if (rc == ERR) return "";
  input_seen_ = true;
  const HostKey k = DecodeHostKey(static_cast<int>(ch), rc == KEY_CODE_YES, paging_);
  // While the terminal is too small only the notice shows: a key typed then would act on
  // a screen nobody sees (a delete answered blind), so it is dropped.
  if (!LargeEnough()) return "";
  modifiers_ = k.modifiers;
  return k.key;
}

void TerminalConsole::Beep() { beep(); }

DateTime TerminalConsole::Now() const {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
          local.tm_min,         local.tm_sec,     static_cast<int>(ts.tv_nsec / 10'000'000)};
}

void TerminalConsole::Idle() {
  Present();
  // The status line shows the time rounded to the second, so it changes at each half second
  // of the real clock; sleep until just after the next one unless a key or signal comes.
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  const long ms = ts.tv_nsec / 1'000'000;
  const int wait_ms = static_cast<int>((ms < 500 ? 500 - ms : 1500 - ms) + 2);
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signal_fd_, POLLIN, 0}};
  if (poll(fds, signal_fd_ >= 0 ? 2 : 1, wait_ms) <= 0) return;
  CheckSignal();
  if (InputAtEnd(fds[0].revents)) throw InputEnded{kHangUpStatus};
}

bool TerminalConsole::InputAtEnd(short revents) {
  if (revents & (POLLHUP | POLLERR | POLLNVAL)) return true;
  if (!(revents & POLLIN)) return false;
  // Readable with no byte waiting: a terminal or pipe at its end. Where the count cannot be
  // asked (/dev/null, a file), a second wake-up with no key read since the last one tells the
  // same: a file at its end is always readable and never gives a key.
  int waiting = 0;
  if (ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0) return waiting == 0;
  empty_wakeups_ = input_seen_ ? 0 : empty_wakeups_ + 1;
  input_seen_ = false;
  return empty_wakeups_ >= 2;
}

}  // namespace tui
