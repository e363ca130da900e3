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
#include <vector>

#include "text/kanji_reader.h"
#include "text/reading.h"
#include "text/romaji.h"

namespace text {

class Readings {
 public:
  explicit Readings(KanjiSource& source = KanjiLibrary()) : source_(&source) {}
  // A find met a kanji it would have read, and the dictionary could not be loaded.
  bool dictionary_missing() const { return missing_; }
  // Texts held (for the benchmarks' figures).
  size_t texts_held() const { return entries_.size(); }

 private:
  friend class ReadingFind;
  // A find looks a text up once for each dish that holds it: what it looks at then is small
  // and lies together (the slots, the texts' bytes, these), so that the lookups of a later
  // find stay in the cache; the readings are looked at once per text and find.
  struct Entry {
    uint32_t text_at = 0, text_size = 0;  // in texts_
    uint32_t find = 0;  // the find that last matched it, and what it found
    bool holds = false;
    bool read = false;  // kanji were read: the reading is more than the text's letters
    uint32_t reading_at = 0, reading_size = 0;  // in readings_
    uint64_t kana_bits = 0, letter_bits = 0;    // CodeBit of the reading's codes, RomajiBits
  };
  struct Slot {
    uint32_t hash = 0, entry = 0;  // entry + 1; 0 for a free slot
  };
  uint32_t EntryOf(std::string_view text);
  bool Is(uint32_t entry, std::string_view text) const;  // the entry's text is this one
  std::u32string_view ReadingOf(const Entry& e) const { return {readings_.data() + e.reading_at, e.reading_size}; }
  const RomajiGraph& GraphOf(uint32_t entry);
  const Reading* ReadRun(std::string_view run);
  void Clear();

  KanjiSource* source_;
  std::vector<Entry> entries_;
  std::vector<Slot> slots_;   // open addressing, a power of two, at most half full
  std::string texts_;         // every text held, one after another
  std::u32string readings_;   // and their readings
  std::vector<std::optional<RomajiGraph>> romaji_;  // made when a key of letters first looks at a text
  // The entries of the texts the last find looked at, in the order it met them: the table
  // is walked in the same order each time, so a later find compares each text with the one
  // met at the same point and looks up only those that changed. The next is being written.
  std::vector<uint32_t> walk_, next_walk_;
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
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
  // A find asks of every text in the same order each time: it is quickest so.
  bool Holds(std::string_view sjis);

 private:
  enum class Kind { kNone, kKana, kLatin };
  Readings& readings_;
  Kind kind_ = Kind::kNone;
  std::optional<KeyBits> kana_;
  std::optional<RomajiKey> latin_;
  uint64_t need_ = 0;  // the bits of the key's codes
  size_t met_ = 0;
  size_t walked_ = 0;  // the texts looked at, as far as the last find's walk goes
};

}  // namespace text
