// How a text is read, for the find: its characters folded as the find's key folds them
// (find_key.h), with each run of characters that holds a kanji replaced by what the
// dictionary reads it as. A word read in several ways stands as its readings between
// kReadingOpen and kReadingClose, separated by kReadingOr: 鯖の味噌煮 reads
// {サバ|ショウ|セイ}ノミソニ, and a key is found in it when it is found along any one choice.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace text {

using Reading = std::u32string;
// Codes above every character's and apart from the find key's separator.
inline constexpr char32_t kReadingOpen = 0x120001, kReadingOr = 0x120002, kReadingClose = 0x120003;

// The dictionary's output for one run (Shift-JIS, alternatives as {a|b}) as reading codes;
// nothing when its braces do not pair up.
std::optional<Reading> ParseKanjiReading(std::string_view sjis);

// The reading of a Shift-JIS text (blanks before and after it are no part of it). Each run of
// double-byte and half-width kana characters that holds a kanji goes to read_run, which gives
// its reading, or nullptr to keep its letters. ASCII ends a run: no word of the dictionary
// holds one, and a name like "肉じゃが 12" then shares the reading of its words with the others.
struct ReadText {
  Reading reading;
  bool read = false;  // some kanji were read: the reading is not the text's key
};
ReadText ReadingOf(std::string_view sjis, const std::function<const Reading*(std::string_view run)>& read_run);

// A key made for matching many texts bit-parallel (shift-and): bit i of a state says that the
// key's first i + 1 codes end at this point of the text. The longest key it takes.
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

// Does some choice of readings hold the key?
bool ReadingHolds(const Reading& reading, const KeyBits& key);

// One bit of 64 for a code: a text whose codes' bits do not cover a key's cannot hold it.
inline uint64_t CodeBit(char32_t c) { return uint64_t{1} << ((c * 0x9E3779B1u) >> 26); }

// A folded kana (katakana, ヴ ヵ ヶ and the long-vowel mark), as a key of kana holds them.
constexpr bool IsFoldedKana(char32_t c) { return (c >= 0x30A1 && c <= 0x30FA) || c == 0x30FC; }

}  // namespace text
