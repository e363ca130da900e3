// What the keys of a PC keyboard mean here, as curses reports them: the key strings of the
// original keyboard and the modifier held with them (SHIFT for Shift or Ctrl with Page Down,
// Page Up, ↑ or ↓; GRPH for F12). Decoding is a plain function, tested key by key.
#pragma once

#include <cstdint>
#include <string>

namespace tui {

struct HostKey {
  std::string key;        // a key string, "" for a key that stands for nothing
  uint8_t modifiers = 0;  // key::k*Bit held with it
  bool operator==(const HostKey&) const = default;
};

// The curses codes of the keys that come with Shift or Ctrl held on this terminal: the paging
// keys and the up and down arrows.
struct ModifiedCodes {
  int shift_next = 0, shift_prev = 0, ctrl_next = 0, ctrl_prev = 0;
  int shift_up = 0, shift_down = 0, ctrl_up = 0, ctrl_down = 0;
};

// Teaches the current curses screen the sequences that terminals send for the keys of the key
// map in either of their forms (normal or application cursor keys, the Home and End of xterm,
// the VT220 and rxvt, Shift and Ctrl with the paging keys and the up and down arrows), where its
// description names another form or none. Returns the codes the modified keys come as.
ModifiedCodes BindHostKeys();

// One key as curses returned it: ch with is_key_code for a curses key code (get_wch's
// KEY_CODE_YES), otherwise a character (Unicode).
HostKey DecodeHostKey(int ch, bool is_key_code, const ModifiedCodes& modified);

}  // namespace tui
