/*
 * Turns a key into one mask of positions per character code, kept in two tables for ASCII and kana
 * and a searched list for the rest.
 */
#include "text/key_bits.h"

#include <algorithm>
#include <iterator>

namespace text {

KeyBits::KeyBits(std::u32string_view key) {
  const size_t m = std::min(key.size(), kMaxReadingKey);
  // For a key of 3 codes, high_ is every bit from 3 up and found_ every bit from 2 up.
  high_ = m == 0 ? ~uint64_t{0} : ~uint64_t{0} << m;
  found_ = m == 0 ? ~uint64_t{0} : ~uint64_t{0} << (m - 1);
  std::fill(std::begin(ascii_), std::end(ascii_), high_);
  std::fill(std::begin(kana_), std::end(kana_), high_);
  for (size_t i = 0; i < m; ++i) {
    const char32_t c = key[i];
    const uint64_t bit = uint64_t{1} << i;
    if (c < 0x80) {
      // A repeated code gathers bits: in "abab", a has bits 0 and 2.
      ascii_[c] |= bit;
    } else if (c >= 0x30A0 && c <= 0x30FF) {
      kana_[c - 0x30A0] |= bit;
    } else {
      auto at = std::find_if(other_.begin(), other_.end(), [c](const auto& o) { return o.first == c; });
      if (at == other_.end()) at = other_.insert(other_.end(), {c, high_});
      at->second |= bit;
    }
  }
}

uint64_t KeyBits::Of(char32_t c) const {
  if (c < 0x80) return ascii_[c];
  if (c >= 0x30A0 && c <= 0x30FF) return kana_[c - 0x30A0];
  for (const auto& [code, bits] : other_)
    if (code == c) return bits;
  // A code outside the key ends every partial match.
  return high_;
}

}  // namespace text
