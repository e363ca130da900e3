// A key made ready for matching many texts bit-parallel (shift-and), by their letters
// (find_key.h) or by their readings (reading.h, romaji.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace text {

// Bit i of a state says that the key's first i + 1 codes end at this point of the text. The
// longest key it takes leaves room above for the longest spelling of a syllable (romaji.h).
inline constexpr size_t kMaxReadingKey = 48;
class KeyBits {
 public:
  // key: 1 to kMaxReadingKey codes.
  explicit KeyBits(std::u32string_view key);
  // The key's positions holding c, and every bit from the key's length up, so that a state
  // that once held the whole key keeps saying so while it moves on.
  uint64_t Of(char32_t c) const;
  // A state holding one of these has held the whole key.
  uint64_t found() const { return found_; }
  // One character more: the step of shift-and.
  uint64_t Step(uint64_t state, char32_t c) const { return ((state << 1) | 1) & Of(c); }

 private:
  uint64_t high_ = 0, found_ = 0;
  uint64_t ascii_[128] = {};
  uint64_t kana_[0x60] = {};  // U+30A0 to U+30FF, where the folded kana are
  std::vector<std::pair<char32_t, uint64_t>> other_;
};

}  // namespace text
