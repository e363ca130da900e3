// The form in which the find compares texts: one code per character of a Shift-JIS text, with
// the differences of how the text was typed folded away, so that ﾐﾈｽﾄﾛｰﾈ, ミネストローネ and
// みねすとろーね are one key, and TOFU, ｔｏｆｕ and tofu another.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/key_bits.h"

namespace text {

// What counts as the same character:
// - half-width and full-width katakana, a half-width ﾞ or ﾟ (or a full-width ゛ ゜) joined
//   to the kana before it when that kana has a voiced form (ｶﾞ = ガ, ﾊﾟ = パ, ｳﾞ = ヴ);
// - hiragana and katakana;
// - full-width and half-width ASCII, upper and lower case ASCII letters;
// - the full-width and the half-width blank.
// Every other character keeps a code of its own, and so does a byte that is no character; a
// lead byte without its trail counts as the blank it is shown as. Blanks before and after the
// text are not part of its key. Codes never span two characters, so a key found in another is
// always found at a character's start.
std::u32string FindKey(std::string_view sjis);
// Appends the key of a text to out. The ﾞ and ﾟ join only within the text appended.
void AppendFindKey(std::u32string& out, std::string_view sjis);
// The same for a piece of a text: every character's code, blanks at either end too.
void AppendFolded(std::u32string& out, std::string_view sjis);

// A first look at a text before its key is made: does it hold, as whole characters, a
// character that folds to each of a few codes of the key? Byte searches, so most texts that
// cannot hold the key cost little more than those.
class FindFilter {
 public:
  explicit FindFilter(std::u32string_view key);
  // False only for a text whose key does not hold the key. Texts may be joined by a byte
  // below 0x80 into one text to look at.
  bool MayHold(std::string_view sjis) const;

 private:
  // For each code looked for, the characters (one or two bytes) that fold to it. None (a key
  // of blanks and marks): every text may hold the key.
  std::vector<std::vector<std::string>> codes_;
};

// A key (as FindKey makes it: no blank at either end, 1 to kMaxReadingKey codes) made ready to
// be looked for in many texts: for every character a text can hold, which of the key's
// positions it stands for. HeldBy(t) is FindKey(t).find(key) != npos, in one pass over t's
// bytes that makes no key.
class LetterKey {
 public:
  explicit LetterKey(std::u32string_view key);
  bool HeldBy(std::string_view sjis) const;

 private:
  KeyBits bits_;
  std::vector<uint64_t> masks_;           // the distinct masks of KeyBits::Of
  std::array<uint8_t, 256> single_{};     // the mask of each one-byte character
  std::vector<uint8_t> pair_;             // of each lead and trail pair
  uint8_t lone_lead_ = 0;                 // of a lead byte without its trail, a blank
};

// A code that no character's key holds: put between two texts, a key found in the result
// never runs from one text into the next.
inline constexpr char32_t kFindKeySeparator = 0x120000;

}  // namespace text
