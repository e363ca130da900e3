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

#include "text/key_bits.h"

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

// The pieces ReadingOf makes a reading of, in order: each run that holds a kanji (kanji true),
// and each stretch of letters between them (false), blanks after the text left out. Folding
// the pieces one by one gives the letters of the whole: a run starts after a character that
// joins nothing.
void ForEachReadingPiece(std::string_view sjis, const std::function<void(std::string_view piece, bool kanji)>& f);

// Does some choice of readings hold the key?
bool ReadingHolds(std::u32string_view reading, const KeyBits& key);

// The same, a code at a time, for a reading kept in another form.
class ReadingScan {
 public:
  explicit ReadingScan(const KeyBits& key) : key_(key) {}
  // The next code of the reading: true once the key is held.
  bool Take(char32_t c) {
    // Each choice of a word starts from the state before the word; the state after it is
    // what any of them leaves.
    if (c == kReadingOpen) {
      before_ = state_;
      after_ = 0;
    } else if (c == kReadingOr) {
      after_ |= state_;
      state_ = before_;
    } else if (c == kReadingClose) {
      state_ |= after_;
    } else {
      state_ = key_.Step(state_, c);
      return (state_ & key_.found()) != 0;
    }
    return false;
  }

 private:
  const KeyBits& key_;
  uint64_t state_ = 0, before_ = 0, after_ = 0;
};

// One bit of 64 for a code: a text whose codes' bits do not cover a key's cannot hold it.
inline uint64_t CodeBit(char32_t c) { return uint64_t{1} << ((c * 0x9E3779B1u) >> 26); }

// A folded kana (katakana, ヴ ヵ ヶ and the long-vowel mark), as a key of kana holds them.
constexpr bool IsFoldedKana(char32_t c) { return (c >= 0x30A1 && c <= 0x30FA) || c == 0x30FC; }

}  // namespace text
