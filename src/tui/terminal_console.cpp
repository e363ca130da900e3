#include "tui/terminal_console.h"

#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/signalfd.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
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
// term.h names two capabilities lines and columns; here they are the caps' fields.
#undef lines
#undef columns

namespace tui {
namespace {

// End of input ends the run as a hang-up does.
constexpr int kHangUpStatus = 128 + SIGHUP;

// Set by SIGCONT: after a suspension the shell has drawn over the screen.
volatile sig_atomic_t g_continued = 0;
void OnContinue(int) { g_continued = 1; }

// curses' own Ctrl+Z handler: it leaves the screen, stops the process and enters the screen
// again, blank. A process group without a job-control shell above it (a terminal started
// with the program as its command) is not stopped by the kernel and gets no SIGCONT, so the
// repaint is asked for here as well, after curses is back.
void (*g_curses_stop)(int) = nullptr;
void OnStop(int sig) {
  g_curses_stop(sig);
  g_continued = 1;
}

void WrapCursesStop() {
  struct sigaction now {};
  if (sigaction(SIGTSTP, nullptr, &now) != 0 || (now.sa_flags & SA_SIGINFO) != 0) return;
  if (now.sa_handler == SIG_DFL || now.sa_handler == SIG_IGN || now.sa_handler == OnStop) return;
  g_curses_stop = now.sa_handler;
  now.sa_handler = OnStop;
  sigaction(SIGTSTP, &now, nullptr);
}

// What gives the terminal back its whole screen to scroll and its default colours, kept
// ready for a crash, when nothing may be computed any more.
char g_reset[64] = "";
size_t g_reset_size = 0;

void OnCrash(int sig) {
  // Best effort: give the user a usable terminal before the default action ends us.
  if (g_reset_size > 0) {
    [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, g_reset, g_reset_size);
  }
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

// Ctrl+\ would end the run on the spot (it sits beside Backspace on a Japanese keyboard) and
// Ctrl+S would stop all output until Ctrl+Q, which looks like a hang: while the program runs,
// the quit character is off and so is output flow control. Ctrl+C and Ctrl+Z keep their
// meaning. curses keeps the user's own settings from before and puts them back at the exit and
// for a suspension; the ones made here are its program mode, set again when the run resumes.
void KeysReachTheProgram() {
  termios t{};
  if (tcgetattr(STDIN_FILENO, &t) != 0) return;
  t.c_cc[VQUIT] = _POSIX_VDISABLE;
  t.c_iflag &= ~static_cast<tcflag_t>(IXON);
  if (tcsetattr(STDIN_FILENO, TCSANOW, &t) == 0) def_prog_mode();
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
  // Ctrl+\ is an ordinary key here (below); a quit sent from elsewhere ends the run cleanly.
  sigaddset(&stop, SIGQUIT);
  sigprocmask(SIG_BLOCK, &stop, nullptr);
  signal_fd_ = signalfd(-1, &stop, SFD_NONBLOCK | SFD_CLOEXEC);

  struct sigaction crash {};
  crash.sa_handler = OnCrash;
  crash.sa_flags = SA_RESETHAND;
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(sig, &crash, nullptr);

  // Restarted, so a file read under way goes on; the wait for a key still wakes.
  struct sigaction cont {};
  cont.sa_handler = OnContinue;
  cont.sa_flags = SA_RESTART;
  sigaction(SIGCONT, &cont, nullptr);

  if (newterm(nullptr, stdout, stdin) == nullptr) throw std::runtime_error("端末を使えません");
  active_ = true;
  WrapCursesStop();
  cbreak();
  noecho();
  nonl();
  KeysReachTheProgram();
  // ncurses gives the key decoding, the terminal modes and the resize; the cells go out by
  // terminal_output, which sends fewer bytes (no colour reset after each update, relative
  // moves). Keys are read through a pad, which a key read never refreshes, so ncurses never
  // draws over those cells. One refresh takes the terminal over (alternate screen, cleared).
  input_ = newpad(1, 1);
  if (input_ == nullptr) throw std::runtime_error("端末を使えません");
  intrflush(input_, FALSE);
  keypad(input_, TRUE);
  nodelay(input_, TRUE);
  set_escdelay(25);
  curs_set(0);
  refresh();
  caps_ = CapsOfTerminal();
  term_.visibility = 0;
  repaint_ = true;
  modified_ = BindHostKeys();
  // The editors show insert mode by a block and overwrite mode by a low bar. curs_set's
  // "very visible" does not change the shape on today's terminals; the cursor-style sequence
  // does, where terminfo lists it.
  for (auto [name, out] : {std::pair{"Ss", &set_style_}, std::pair{"Se", &reset_style_}}) {
    const char* cap = tigetstr(name);
    if (cap != nullptr && cap != reinterpret_cast<char*>(-1)) *out = cap;
  }
}

TerminalConsole::~TerminalConsole() { Restore(); }

std::string TerminalConsole::CursorStyle(int style) {
  if (set_style_ == nullptr || style == style_sent_) return "";
  style_sent_ = style;
  const char* s = tiparm(set_style_, style);
  return s != nullptr ? s : "";
}

void TerminalConsole::Send(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A terminal that went away: the end of input ends the program.
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

void TerminalConsole::Restore() {
  if (!active_) return;
  active_ = false;
  std::string out;
  if (style_sent_ >= 0 && reset_style_ != nullptr) out += reset_style_;
  out += ResetTerminal(caps_, term_);
  Send(out);
  // ncurses does not know where this output left the cursor: it is told it is unknown, so
  // it goes to the last line by an absolute move before leaving.
  mvcur(-1, -1, LINES - 1, 0);
  if (input_ != nullptr) delwin(input_);
  input_ = nullptr;
  endwin();
  if (signal_fd_ >= 0) close(signal_fd_);
  signal_fd_ = -1;
}

// Row 25 holds only the title, so a terminal of 24 rows (the usual default window) shows
// everything that matters; the title is then left out.
constexpr int kFewestRows = Screen::kRows - 1;

bool TerminalConsole::LargeEnough() const { return LINES >= kFewestRows && COLS >= Screen::kCols; }

int TerminalConsole::ShownRows() const { return LINES < Screen::kRows ? kFewestRows : Screen::kRows; }

void TerminalConsole::ShowTooSmall() {
  const std::string notice = "端末を " + std::to_string(Screen::kCols) + "×" + std::to_string(kFewestRows) +
                             " 以上に広げてください (いま " + std::to_string(COLS) + "×" +
                             std::to_string(LINES) + ")";
  if (too_small_ && notice == notice_shown_) return;
  too_small_ = true;
  notice_shown_ = notice;
  std::string out = ClearTerminal(caps_, term_) + notice + PlaceCursor(caps_, term_, 0, 0, 0);
  // Whatever the notice covers, the way back clears the screen and draws every cell.
  term_.cells.fill(TermCell{});
  term_.row = term_.col = -1;
  Send(out);
}

void TerminalConsole::Present() {
  if (!active_) return;
  if (g_continued) g_continued = 0, repaint_ = true;
  caps_.lines = LINES, caps_.cols = COLS;
  if (!LargeEnough()) {
    ShowTooSmall();
    return;
  }
  if (caps_.lines != reset_lines_) {
    TermState any;
    const std::string reset = ResetTerminal(caps_, any);
    g_reset_size = 0;
    if (reset.size() < sizeof g_reset) std::memcpy(g_reset, reset.data(), reset.size()), g_reset_size = reset.size();
    reset_lines_ = caps_.lines;
  }
  std::string out;
  if (too_small_ || repaint_) {
    too_small_ = repaint_ = false;
    out += ClearTerminal(caps_, term_);
  }
  out += UpdateTerminal(caps_, term_, FrameOfScreen(screen_, caps_.colour));
  const int row = cursor_row(), col = cursor_col();
  if (cursor_shown() && row >= 1 && row <= Screen::kRows && col >= 1 && col <= Screen::kCols) {
    const bool insert = cursor_first() <= 1;
    out += PlaceCursor(caps_, term_, insert ? 2 : 1, row - 1, col - 1);
    // 2: a steady block (insert), 4: a steady underline (overwrite, scan lines 13 to 15).
    out += CursorStyle(insert ? 2 : 4);
  } else {
    out += PlaceCursor(caps_, term_, 0, 0, 0);
  }
  if (!out.empty()) Send(out);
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
  const int rc = wget_wch(input_, &ch);
  if (rc == ERR) return "";
  // A new size (LINES and COLS are set already): what the terminal kept is not known.
  if (rc == KEY_CODE_YES && ch == KEY_RESIZE) repaint_ = true;
  input_seen_ = true;
  const HostKey k = DecodeHostKey(static_cast<int>(ch), rc == KEY_CODE_YES, modified_);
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
