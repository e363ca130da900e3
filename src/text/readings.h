// The readings the find has made in a run, kept by text. A text reads the same whatever dish
// holds it and whoever wrote it, so a dish another program changed is read as it now stands,
// with nothing to notice or throw away; each distinct text (and each run of it that holds a
// kanji) goes to the dictionary once per run, and later finds only match.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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
  static constexpr uint32_t kNone = UINT32_MAX;
  // Byte strings of up to kLongest bytes kept in pieces of 64 KiB, never moved once written
  // (a piece's growth would hold the old and the new at once), each after its length in two
  // bytes: a place is the piece's number and where in it.
  class Arena {
   public:
    static constexpr size_t kLongest = 0xFFFF;
    uint32_t Add(std::string_view bytes);
    std::string_view At(uint32_t at) const {
      const char* p = pieces_[at >> 16].data() + (at & 0xFFFF);
      return {p + 2, size_t{static_cast<uint8_t>(p[0])} << 8 | static_cast<uint8_t>(p[1])};
    }

   private:
    std::vector<std::string> pieces_;
  };
  // Texts kept in an arena, each found again by its hash.
  class TextIndex {
   public:
    static uint32_t HashOf(std::string_view text);
    uint32_t Find(std::string_view text, uint32_t hash) const;  // its number, or kNone
    uint32_t Add(std::string_view text, uint32_t hash);         // one not held yet
    bool Is(uint32_t number, std::string_view text) const { return bytes_.At(at_[number]) == text; }
    size_t size() const { return at_.size(); }

   private:
    Arena bytes_;
    std::deque<uint32_t> at_;      // where each text is
    std::vector<uint32_t> slots_;  // open addressing: a text's number + 1, 0 for a free slot; a
                                   // power of two, at most three quarters full
  };
  // A reading is kept packed (readings.cpp), mostly a byte a code; a text's reading names the
  // runs it is made of, whose readings are kept once however many texts hold them. A text
  // with no kanji read keeps no reading: its letters are folded again if ever needed.
  // A find looks a text up once for each dish that holds it: what it looks at then is small
  // and lies together (the slots, the texts' bytes, these), so that the lookups of a later
  // find stay in the cache; the readings are looked at once per text and find.
  struct Entry {
    uint64_t kana_bits = 0, letter_bits = 0;  // CodeBit of the reading's codes, RomajiBits
    // In readings_; kNone when no kanji were read: the text's letters are its reading.
    uint32_t reading_at = kNone;
    uint16_t find = 0;  // the find that last matched it, and what it found
    bool holds = false;
    bool read() const { return reading_at != kNone; }
  };
  struct Run {
    // In run_readings_; kNone when the dictionary's answer could not be used: the run keeps
    // its letters.
    uint32_t reading_at = kNone;
    uint64_t kana_bits = 0, letter_bits = 0;
  };
  struct Graph {
    uint32_t at = 0, size = 0, nodes = 0;  // the edges in edges_
  };
  uint32_t EntryOf(std::string_view text);
  uint32_t RunOf(std::string_view run);  // kNone when there is no dictionary
  // The codes of a text's reading, its own letters when it has no kanji read.
  void CodesOf(const Entry& e, std::string_view text, std::u32string& out) const;
  bool KanaHolds(const Entry& e, const KeyBits& key) const;
  bool LatinHolds(uint32_t entry, std::string_view text, const RomajiKey& key);
  void Clear();

  KanjiSource* source_;
  TextIndex texts_;            // every text held
  std::deque<Entry> entries_;  // and what is known of each
  Arena readings_;
  TextIndex run_texts_;
  std::deque<Run> runs_;
  Arena run_readings_;
  // The spellings are made when a key of letters first looks at a text, and kept up to a
  // bound: beyond it they are made again for each find.
  std::vector<Graph> graphs_;
  std::vector<uint32_t> graph_of_;  // the one kept of each entry (kNone: none), as far as any is
  std::vector<RomajiEdge> edges_;
  RomajiGraph graph_;   // the last one made and not kept
  std::u32string codes_;  // scratch
  std::string packed_;    // scratch
  // The entries of the texts the last find looked at, in the order it met them: the table
  // is walked in the same order each time, so a later find compares each text with the one
  // met at the same point and looks up only those that changed, writing over the others.
  std::deque<uint32_t> walk_;
  uint16_t find_ = 0;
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
  size_t walked_ = 0;  // the texts this find has looked at: where it is in the walk
};

}  // namespace text
