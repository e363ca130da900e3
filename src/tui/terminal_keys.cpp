#include "tui/terminal_keys.h"

#include <ncurses.h>

#include "tui/keys.h"
#include "text/sjis.h"

namespace tui {
namespace {

// Codes for sequences the terminal description does not name.
constexpr int kOwnCtrlPgDn = KEY_MAX + 101, kOwnCtrlPgUp = KEY_MAX + 102,
              kOwnShiftPgDn = KEY_MAX + 103, kOwnShiftPgUp = KEY_MAX + 104,
              kOwnShiftUp = KEY_MAX + 105, kOwnShiftDown = KEY_MAX + 106,
              kOwnCtrlUp = KEY_MAX + 107, kOwnCtrlDown = KEY_MAX + 108;

// The code curses gives the sequence: its own when the description names it, else own_code.
int Bind(const char* sequence, int own_code) {
  const int code = key_defined(sequence);
  if (code > 0) return code;
  define_key(sequence, own_code);
  return own_code;
}

// One code for all the sequences of a key: the code the description gives the first of them
// it names (else own_code), taught to the others it does not name.
int BindAll(std::initializer_list<const char*> sequences, int own_code) {
  int code = 0;
  for (const char* s : sequences)
    if (code == 0 && key_defined(s) > 0) code = key_defined(s);
  if (code == 0) code = own_code;
  for (const char* s : sequences) Bind(s, code);
  return code;
}

}  // namespace

ModifiedCodes BindHostKeys() {
  ModifiedCodes p;
  // xterm and VT220 forms first, then rxvt's ($ for Shift, ^ for Ctrl).
  p.shift_next = BindAll({"\033[6;2~", "\033[6$"}, kOwnShiftPgDn);
  p.shift_prev = BindAll({"\033[5;2~", "\033[5$"}, kOwnShiftPgUp);
  p.ctrl_next = BindAll({"\033[6;5~", "\033[6^"}, kOwnCtrlPgDn);
  p.ctrl_prev = BindAll({"\033[5;5~", "\033[5^"}, kOwnCtrlPgUp);
  // The arrows: xterm's form, its older one (SS3 with the modifier), then rxvt's (lower-case
  // final letter: CSI for Shift, SS3 for Ctrl).
  p.shift_up = BindAll({"\033[1;2A", "\033O2A", "\033[a"}, kOwnShiftUp);
  p.shift_down = BindAll({"\033[1;2B", "\033O2B", "\033[b"}, kOwnShiftDown);
  p.ctrl_up = BindAll({"\033[1;5A", "\033O5A", "\033Oa"}, kOwnCtrlUp);
  p.ctrl_down = BindAll({"\033[1;5B", "\033O5B", "\033Ob"}, kOwnCtrlDown);
  for (const char* up : {"\033[A", "\033OA"}) Bind(up, KEY_UP);
  for (const char* down : {"\033[B", "\033OB"}) Bind(down, KEY_DOWN);
  for (const char* right : {"\033[C", "\033OC"}) Bind(right, KEY_RIGHT);
  for (const char* left : {"\033[D", "\033OD"}) Bind(left, KEY_LEFT);
  for (const char* home : {"\033[H", "\033OH", "\033[1~", "\033[7~"}) Bind(home, KEY_HOME);
  for (const char* end : {"\033[F", "\033OF", "\033[4~", "\033[8~"}) Bind(end, KEY_END);
  Bind("\033[2~", KEY_IC);
  Bind("\033[3~", KEY_DC);
  Bind("\033[5~", KEY_PPAGE);
  Bind("\033[6~", KEY_NPAGE);
  return p;
}

HostKey DecodeHostKey(int ch, bool is_key_code, const ModifiedCodes& modified) {
  using key::Special;
  if (!is_key_code) {
    if (ch == '\n' || ch == '\r') return {key::kRet};
    if (ch == 0x7F || ch == 0x08) return {key::kBs};
    if (ch >= 0 && ch < 0x80) return {std::string(1, static_cast<char>(ch))};
    // Typed text. A character with no Shift-JIS form cannot be stored; it must not vanish
    // without a sign either, so it comes as a key of its own. C1 controls are no text.
    std::string sjis = text::sjis::FromUnicode(static_cast<char32_t>(ch));
    if (sjis.empty() && ch >= 0xA0) return {Special(key::kNoShiftJis)};
    return {sjis};
  }
  // Ctrl counts as Shift, as the original keyboard had no Ctrl with these keys. KEY_SR and
  // KEY_SF are the names terminfo gives Shift with ↑ and ↓.
  if (ch == modified.shift_next || ch == modified.ctrl_next || ch == KEY_SNEXT)
    return {Special(key::kRollUp), key::kShiftBit};
  if (ch == modified.shift_prev || ch == modified.ctrl_prev || ch == KEY_SPREVIOUS)
    return {Special(key::kRollDown), key::kShiftBit};
  if (ch == modified.shift_up || ch == modified.ctrl_up || ch == KEY_SR) return {Special(key::kUp), key::kShiftBit};
  if (ch == modified.shift_down || ch == modified.ctrl_down || ch == KEY_SF)
    return {Special(key::kDown), key::kShiftBit};
  switch (ch) {
    case KEY_UP: return {Special(key::kUp)};
    case KEY_DOWN: return {Special(key::kDown)};
    case KEY_LEFT: return {Special(key::kLeft)};
    case KEY_RIGHT: return {Special(key::kRight)};
    case KEY_NPAGE: case KEY_C3: return {Special(key::kRollUp)};
    case KEY_PPAGE: case KEY_A3: return {Special(key::kRollDown)};
    case KEY_IC: return {Special(key::kIns)};
    case KEY_DC: return {Special(key::kDel)};
    // Home, and the keys some descriptions give its sequence (VT220 Find, keypad 7).
    case KEY_HOME: case KEY_FIND: case KEY_A1: return {Special(key::kClr)};
    // End, and VT220 Select, keypad 1.
    case KEY_END: case KEY_SELECT: case KEY_C1: return {Special(key::kHelp)};
    case KEY_BACKSPACE: return {key::kBs};
    case KEY_ENTER: return {key::kRet};
    // GRPH is a modifier held on the original keyboard; F12 holds it for one pass.
    case KEY_F(12): return {"", key::kGrphBit};
    default: break;
  }
  if (ch >= KEY_F(1) && ch <= KEY_F(10)) return {Special(static_cast<uint8_t>(key::kF1 + (ch - KEY_F(1))))};
  return {};
}

}  // namespace tui
