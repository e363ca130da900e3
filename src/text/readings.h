// The readings the find has made in a run, kept by text. A text reads the same whatever dish
// holds it and whoever wrote it, so a dish another program changed is read as it now stands,
// with nothing to notice or throw away; each distinct text (and each run of it that holds a
// kanji) goes to the dictionary once per run, and later finds only match.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "text/kanji_reader.h"
#include "text/reading.h"
#include "text/romaji.h"

namespace text {

class Readings {
 public:
  explicit Readings(KanjiSource& source = KanjiLibrary()) : source_(&source) {}
  // A find met a kanji it would have read, and the dictionary could not be loaded.
  bool dictionary_missing() const { return missing_; }
  // Texts and runs held (for the benchmarks' figures).
  size_t texts_held() const { return texts_.size(); }

 private:
  friend class ReadingFind;
  struct Entry {
    Reading reading;
    RomajiGraph romaji;  // made when a key of letters first looks at the text
    uint64_t kana_bits = 0, letter_bits = 0;  // CodeBit of the reading's codes, RomajiBits
    bool read = false;  // kanji were read: the reading is more than the text's letters
    bool romaji_made = false;
    uint32_t find = 0;  // the find that last matched it, and what it found
    bool holds = false;
  };
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  Entry& EntryOf(std::string_view text);
  const Reading* ReadRun(std::string_view run);

  KanjiSource* source_;
  std::unordered_map<std::string, Entry, Hash, std::equal_to<>> texts_;
  std::unordered_map<std::string, std::optional<Reading>, Hash, std::equal_to<>> runs_;
  uint32_t find_ = 0;
  size_t met_last_ = 0;  // the texts the last find looked at
  bool missing_ = false;
  bool source_used_ = false;
};

// One find's look at the readings: the key made ready once, and each text matched once in
// the find however many dishes hold it. A key of kana is matched against the readings of the
// texts that hold kanji, a key of Latin letters against the spellings of every reading; any
// other key has nothing to find there (its letters are the find's own business).
class ReadingFind {
 public:
  ReadingFind(Readings& readings, std::u32string_view key);
  ~ReadingFind();
  ReadingFind(const ReadingFind&) = delete;
  ReadingFind& operator=(const ReadingFind&) = delete;

  bool active() const { return kind_ != Kind::kNone; }
  // Does the reading of this Shift-JIS text hold the key (blanks after it are no part of it)?
  bool Holds(std::string_view sjis);

 private:
  enum class Kind { kNone, kKana, kLatin };
  Readings& readings_;
  Kind kind_ = Kind::kNone;
  std::optional<KeyBits> kana_;
  std::optional<RomajiKey> latin_;
  uint64_t need_ = 0;  // the bits of the key's codes
  size_t met_ = 0;
};

}  // namespace text
