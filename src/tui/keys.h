// Key strings as the key poll returns them: "", one byte, the two bytes of a Shift-JIS
// character, or a zero byte followed by a key code.
#pragma once

#include <cstdint>
#include <string>

namespace tui::key {

inline std::string Special(uint8_t code) { return std::string{'\0', static_cast<char>(code)}; }

inline constexpr uint8_t kUp = 72, kDown = 80, kLeft = 75, kRight = 77;
inline constexpr uint8_t kRollUp = 81, kRollDown = 73, kClr = 71, kIns = 82, kDel = 83, kHelp = 79;
inline constexpr uint8_t kF1 = 59;  // F1 to F10 are 59 to 68
// Not a key of the original keyboard: a character typed here that Shift-JIS has no code for
// (𩸽, 🐟). Text fields refuse it out loud; everything else ignores it as an unknown key.
inline constexpr uint8_t kNoShiftJis = 0xFF;

inline const std::string kRet = "\r", kEsc = "\x1b", kTab = "\t", kBs = "\b", kCtrlK = "\x0b";

inline bool IsSpecial(const std::string& k, uint8_t code) {
  return k.size() == 2 && k[0] == '\0' && static_cast<uint8_t>(k[1]) == code;
}

// Modifier status bits, as the keyboard reports them.
inline constexpr uint8_t kShiftBit = 0x01, kCapsBit = 0x02, kKanaBit = 0x04, kGrphBit = 0x08,
                         kCtrlBit = 0x10;

// The status bit that KeySense tests for a key number (its low four bits choose).
uint8_t KeySenseMask(int key_number);

}  // namespace tui::key
