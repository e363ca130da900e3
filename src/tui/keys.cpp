#include "tui/keys.h"

namespace tui::key {

uint8_t KeySenseMask(int key_number) {
  // Bits 5 to 7 are status bits the program never asks for; they are kept for the numbers
  // that name them so that every key number tests exactly one bit.
  static constexpr uint8_t kMasks[16] = {kShiftBit, kShiftBit, kCtrlBit, kGrphBit, kKanaBit, 0x20,
                                         kCapsBit,  0x40,      kKanaBit, 0x80,     0x80,     0x80,
                                         0x80,      0x80,      0x80,     0x80};
  return kMasks[key_number & 0x0F];
}

}  // namespace tui::key
