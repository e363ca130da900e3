// Every key of the key map, sent as the bytes a terminal sends, through curses and the
// decoder as the real console reads them: curses on a pipe, under several terminal types.
#include "tui/terminal_keys.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include <ncurses.h>

#include "tui/keys.h"

namespace tui {
namespace {

using key::Special;

// A curses screen whose keys come from a pipe; its output goes nowhere.
class CursesOnPipe {
 public:
  explicit CursesOnPipe(const char* term) {
    if (pipe(fds_) != 0) return;
    in_ = fdopen(fds_[0], "r");
    out_ = std::fopen("/dev/null", "w");
    screen_ = newterm(term, out_, in_);
    if (screen_ == nullptr) return;
    set_term(screen_);
    keypad(stdscr, TRUE);
    set_escdelay(25);
    modified_ = BindHostKeys();
  }
  ~CursesOnPipe() {
    if (screen_ != nullptr) {
      endwin();
      delscreen(screen_);
    }
    if (in_ != nullptr) std::fclose(in_);
    if (out_ != nullptr) std::fclose(out_);
    if (fds_[1] >= 0) close(fds_[1]);
  }
  bool ok() const { return screen_ != nullptr; }

  // The keys that the bytes come as (a sequence is one key; an unknown one may be several).
  std::vector<HostKey> Keys(const std::string& bytes) {
    std::vector<HostKey> keys;
    if (write(fds_[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return keys;
    wtimeout(stdscr, 2000);  // the first key is in the pipe: no real wait
    for (;;) {
      wint_t ch = 0;
      const int rc = wget_wch(stdscr, &ch);
      if (rc == ERR) break;
      keys.push_back(DecodeHostKey(static_cast<int>(ch), rc == KEY_CODE_YES, modified_));
      wtimeout(stdscr, 0);
    }
    return keys;
  }

 private:
  int fds_[2] = {-1, -1};
  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
  SCREEN* screen_ = nullptr;
  ModifiedCodes modified_;
};

struct KeyCase {
  std::string what, bytes;
  HostKey want;
};

std::string Name(const HostKey& k) {
  std::string s;
  for (unsigned char c : k.key) s += std::to_string(c) + " ";
  return "[" + s + "] mod " + std::to_string(k.modifiers);
}

const HostKey kShiftRollUp{Special(key::kRollUp), key::kShiftBit};
const HostKey kShiftRollDown{Special(key::kRollDown), key::kShiftBit};
const HostKey kShiftUp{Special(key::kUp), key::kShiftBit};
const HostKey kShiftDown{Special(key::kDown), key::kShiftBit};

// What every terminal sends alike (both forms of the cursor, Home and End keys are taken).
const std::vector<KeyCase>& CommonKeys() {
  static const std::vector<KeyCase> keys = {
      {"up", "\033[A", {Special(key::kUp)}},             {"up, application", "\033OA", {Special(key::kUp)}},
      {"down", "\033[B", {Special(key::kDown)}},         {"down, application", "\033OB", {Special(key::kDown)}},
      {"right", "\033[C", {Special(key::kRight)}},       {"right, application", "\033OC", {Special(key::kRight)}},
      {"left", "\033[D", {Special(key::kLeft)}},         {"left, application", "\033OD", {Special(key::kLeft)}},
      {"page down: ROLL UP", "\033[6~", {Special(key::kRollUp)}},
      {"page up: ROLL DOWN", "\033[5~", {Special(key::kRollDown)}},
      {"shift page down", "\033[6;2~", kShiftRollUp},    {"shift page up", "\033[5;2~", kShiftRollDown},
      {"ctrl page down", "\033[6;5~", kShiftRollUp},     {"ctrl page up", "\033[5;5~", kShiftRollDown},
      {"rxvt shift page down", "\033[6$", kShiftRollUp}, {"rxvt shift page up", "\033[5$", kShiftRollDown},
      {"rxvt ctrl page down", "\033[6^", kShiftRollUp},  {"rxvt ctrl page up", "\033[5^", kShiftRollDown},
      // Ctrl with ↑ ↓ counts as Shift, as it does with the paging keys.
      {"shift up", "\033[1;2A", kShiftUp},              {"shift down", "\033[1;2B", kShiftDown},
      {"ctrl up", "\033[1;5A", kShiftUp},               {"ctrl down", "\033[1;5B", kShiftDown},
      {"shift up, SS3", "\033O2A", kShiftUp},           {"shift down, SS3", "\033O2B", kShiftDown},
      {"ctrl up, SS3", "\033O5A", kShiftUp},            {"ctrl down, SS3", "\033O5B", kShiftDown},
      {"rxvt shift up", "\033[a", kShiftUp},            {"rxvt shift down", "\033[b", kShiftDown},
      {"rxvt ctrl up", "\033Oa", kShiftUp},             {"rxvt ctrl down", "\033Ob", kShiftDown},
      {"insert", "\033[2~", {Special(key::kIns)}},       {"delete", "\033[3~", {Special(key::kDel)}},
      {"home: CLR", "\033[H", {Special(key::kClr)}},     {"home, application", "\033OH", {Special(key::kClr)}},
      {"home, vt220", "\033[1~", {Special(key::kClr)}},  {"home, rxvt", "\033[7~", {Special(key::kClr)}},
      {"end: HELP", "\033[F", {Special(key::kHelp)}},    {"end, application", "\033OF", {Special(key::kHelp)}},
      {"end, vt220", "\033[4~", {Special(key::kHelp)}},  {"end, rxvt", "\033[8~", {Special(key::kHelp)}},
      {"F10", "\033[21~", {Special(68)}},
      {"F12: GRPH held", "\033[24~", {"", key::kGrphBit}},
      {"F11: nothing", "\033[23~", {""}},
      {"backspace: BS", "\x7f", {key::kBs}},            {"ctrl H: BS", "\x08", {key::kBs}},
      {"return", "\r", {key::kRet}},                     {"enter as line feed", "\n", {key::kRet}},
      {"tab", "\t", {key::kTab}},                        {"escape alone", "\033", {key::kEsc}},
      {"ctrl K", "\x0b", {key::kCtrlK}},                 {"a letter", "K", {"K"}},
      {"half-width katakana", "\xEF\xBD\xB1", {"\xB1"}}, {"a kanji ending in 0x5C", "\xE8\xA1\xA8", {"\x95\x5C"}},
      // A character with no Shift-JIS code is refused by the fields, so it comes as a key of
      // its own; a C1 control is no typed character at all.
      {"no Shift-JIS form", "\xC3\xA9", {Special(key::kNoShiftJis)}},
      {"outside the BMP, no Shift-JIS form", "\xF0\xA9\xB8\xBD", {Special(key::kNoShiftJis)}},
      {"an emoji", "\xF0\x9F\x90\x9F", {Special(key::kNoShiftJis)}},
      {"a C1 control", "\xC2\x85", {""}},
  };
  return keys;
}

// The function keys as each terminal sends them.
std::vector<KeyCase> FunctionKeys(const std::vector<std::string>& f1_to_f9) {
  std::vector<KeyCase> keys;
  for (size_t i = 0; i < f1_to_f9.size(); ++i)
    keys.push_back({"F" + std::to_string(i + 1), f1_to_f9[i], {Special(static_cast<uint8_t>(key::kF1 + i))}});
  return keys;
}

TEST(TerminalKeys, EveryKeyOfTheKeyMapUnderEachTerminal) {
  std::setlocale(LC_CTYPE, "C.UTF-8");  // typed text comes as UTF-8
  const std::vector<std::string> xterm_f = {"\033OP",   "\033OQ",   "\033OR",   "\033OS",  "\033[15~",
                                            "\033[17~", "\033[18~", "\033[19~", "\033[20~"};
  std::vector<std::string> linux_f = xterm_f, rxvt_f = xterm_f;
  for (int i = 0; i < 5; ++i) linux_f[static_cast<size_t>(i)] = std::string("\033[[") + static_cast<char>('A' + i);
  for (int i = 0; i < 4; ++i) rxvt_f[static_cast<size_t>(i)] = "\033[1" + std::to_string(i + 1) + "~";
  const std::pair<const char*, std::vector<std::string>> terminals[] = {
      {"xterm-256color", xterm_f}, {"tmux-256color", xterm_f}, {"screen", xterm_f},
      {"linux", linux_f},          {"rxvt-unicode", rxvt_f},
  };
  for (const auto& [term, f_keys] : terminals) {
    CursesOnPipe curses(term);
    if (!curses.ok()) {
      ADD_FAILURE() << "no terminal description for " << term;
      continue;
    }
    std::vector<KeyCase> cases = CommonKeys();
    for (const KeyCase& f : FunctionKeys(f_keys)) cases.push_back(f);
    for (const KeyCase& c : cases) {
      const std::vector<HostKey> got = curses.Keys(c.bytes);
      ASSERT_EQ(got.size(), 1u) << term << ", " << c.what << ": " << got.size() << " keys";
      EXPECT_EQ(got[0], c.want) << term << ", " << c.what << ": got " << Name(got[0]) << ", want " << Name(c.want);
    }
  }
}

}  // namespace
}  // namespace tui
