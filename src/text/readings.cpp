#include "text/readings.h"

#include <algorithm>

#include "text/find_key.h"

namespace text {

namespace {

// Longer than any field of a dish: such a text, written by another program, keeps its letters.
constexpr size_t kLongestText = 255;

// The edges of spellings kept, 8 bytes each: 4 MiB, more than the texts of the largest ledger
// of ordinary dishes spell.
constexpr size_t kGraphEdgesKept = size_t{512} * 1024;

// A packed reading: a code below 0x80 as its byte, a kana (U+30A0 to U+30FF) as one byte from
// kKana, the marks of several readings as a byte each, any other code as kWide and three bytes,
// and a run's reading as kRun and the run's number in three bytes.
constexpr uint8_t kKana = 0x80, kOpen = 0xE0, kOr = 0xE1, kClose = 0xE2, kWide = 0xF0, kRun = 0xF1;
constexpr uint32_t kMostRuns = uint32_t{1} << 24;

void PackThree(std::string& out, uint8_t mark, uint32_t v) {
  out += static_cast<char>(mark);
  out += static_cast<char>(v >> 16);
  out += static_cast<char>(v >> 8);
  out += static_cast<char>(v);
}

// Packs a code and adds its bits.
void Pack(std::string& out, char32_t c, uint64_t& kana_bits, uint64_t& letter_bits) {
  if (c == kReadingOpen || c == kReadingOr || c == kReadingClose) {
    out += static_cast<char>(c == kReadingOpen ? kOpen : c == kReadingOr ? kOr : kClose);
    return;
  }
  kana_bits |= CodeBit(c);
  letter_bits |= RomajiBits(c);
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c >= 0x30A0 && c <= 0x30FF) {
    out += static_cast<char>(kKana + (c - 0x30A0));
  } else {
    PackThree(out, kWide, c);
  }
}

// Gives f each code of a packed reading, those of its runs (run_reading(n) is run n's) in
// their places, until f says it is done; says whether it did.
template <typename RunReading, typename F>
bool Unpack(std::string_view packed, const RunReading& run_reading, F& f) {
  for (size_t i = 0; i < packed.size();) {
    const uint8_t b = static_cast<uint8_t>(packed[i++]);
    char32_t c = 0;
    if (b < kKana) {
      c = b;
    } else if (b < kOpen) {
      c = 0x30A0 + (b - kKana);
    } else if (b <= kClose) {
      c = b == kOpen ? kReadingOpen : b == kOr ? kReadingOr : kReadingClose;
    } else {
      const auto byte = [&](size_t k) { return static_cast<uint32_t>(static_cast<uint8_t>(packed[i + k])); };
      const uint32_t v = byte(0) << 16 | byte(1) << 8 | byte(2);
      i += 3;
      if (b == kRun) {
        if (Unpack(run_reading(v), run_reading, f)) return true;
        continue;
      }
      c = v;
    }
    if (f(c)) return true;
  }
  return false;
}

}  // namespace

uint32_t Readings::Arena::Add(std::string_view bytes) {
  constexpr size_t kPiece = size_t{1} << 16;
  const size_t size = 2 + bytes.size();
  // A piece of its own for bytes as long as a piece (none that a dish's texts make).
  if (pieces_.empty() || pieces_.back().size() + size > kPiece) pieces_.emplace_back().reserve(std::max(kPiece, size));
  std::string& piece = pieces_.back();
  const uint32_t at = static_cast<uint32_t>((pieces_.size() - 1) << 16 | piece.size());
  piece += static_cast<char>(bytes.size() >> 8);
  piece += static_cast<char>(bytes.size());
  piece.append(bytes);
  return at;
}

uint32_t Readings::TextIndex::HashOf(std::string_view text) {
  const size_t h = std::hash<std::string_view>{}(text);
  return static_cast<uint32_t>(h ^ (h >> 32));
}

uint32_t Readings::TextIndex::Find(std::string_view text, uint32_t hash) const {
  if (slots_.empty()) return kNone;
  const size_t mask = slots_.size() - 1;
  for (size_t at = hash & mask; slots_[at] != 0; at = (at + 1) & mask)
    if (Is(slots_[at] - 1, text)) return slots_[at] - 1;
  return kNone;
}

uint32_t Readings::TextIndex::Add(std::string_view text, uint32_t hash) {
  at_.push_back(bytes_.Add(text));
  const uint32_t number = static_cast<uint32_t>(at_.size());
  auto place = [](std::vector<uint32_t>& slots, uint32_t h, uint32_t n) {
    const size_t mask = slots.size() - 1;
    size_t at = h & mask;
    while (slots[at] != 0) at = (at + 1) & mask;
    slots[at] = n;
  };
  // At most three quarters of the slots in use: a lookup ends within a few.
  if (4 * at_.size() > 3 * slots_.size()) {
    std::vector<uint32_t> grown(std::max<size_t>(1024, 2 * slots_.size()));
    for (const uint32_t n : slots_)
      if (n != 0) place(grown, HashOf(bytes_.At(at_[n - 1])), n);
    slots_.swap(grown);
  }
  place(slots_, hash, number);
  return number - 1;
}

uint32_t Readings::RunOf(std::string_view run) {
  const uint32_t hash = TextIndex::HashOf(run);
  if (const uint32_t n = run_texts_.Find(run, hash); n != kNone) return n;
  if (missing_) return kNone;
  source_used_ = true;
  const std::optional<std::string> out = source_->Read(run);
  if (!out) {
    missing_ = true;
    return kNone;
  }
  Run r;
  if (const std::optional<Reading> read = ParseKanjiReading(*out)) {
    // Met while a text's reading is being packed: packed apart. No run of a field reads in
    // as many codes as would not fit.
    std::string packed;
    for (const char32_t c : *read) Pack(packed, c, r.kana_bits, r.letter_bits);
    if (packed.size() <= Arena::kLongest) r.reading_at = run_readings_.Add(packed);
  }
  runs_.push_back(r);
  return run_texts_.Add(run, hash);
}

uint32_t Readings::EntryOf(std::string_view text) {
  const uint32_t hash = TextIndex::HashOf(text);
  if (const uint32_t n = texts_.Find(text, hash); n != kNone) return n;

  Entry e;
  bool read = false;
  packed_.clear();
  ForEachReadingPiece(text, [&](std::string_view piece, bool kanji) {
    const uint32_t run = kanji ? RunOf(piece) : kNone;
    if (run != kNone && runs_[run].reading_at != kNone) {
      const Run& r = runs_[run];
      read = true;
      e.kana_bits |= r.kana_bits;
      e.letter_bits |= r.letter_bits;
      if (run < kMostRuns) {
        PackThree(packed_, kRun, run);
      } else {
        packed_.append(run_readings_.At(r.reading_at));
      }
      return;
    }
    codes_.clear();
    AppendFolded(codes_, piece);
    for (const char32_t c : codes_) Pack(packed_, c, e.kana_bits, e.letter_bits);
  });
  // A text with no kanji read keeps none: its letters are its reading. A reading is at most
  // four bytes for each of the text's bytes, more only where runs are put in their places.
  if (read && packed_.size() <= Arena::kLongest) e.reading_at = readings_.Add(packed_);
  entries_.push_back(e);
  return texts_.Add(text, hash);
}

void Readings::CodesOf(const Entry& e, std::string_view text, std::u32string& out) const {
  out.clear();
  if (!e.read()) {
    AppendFindKey(out, text);
    return;
  }
  auto take = [&out](char32_t c) {
    out += c;
    return false;
  };
  Unpack(readings_.At(e.reading_at), [this](uint32_t run) {
    return run_readings_.At(runs_[run].reading_at);
  }, take);
}

bool Readings::KanaHolds(const Entry& e, const KeyBits& key) const {
  ReadingScan scan(key);
  auto take = [&scan](char32_t c) { return scan.Take(c); };
  return Unpack(readings_.At(e.reading_at), [this](uint32_t run) {
    return run_readings_.At(runs_[run].reading_at);
  }, take);
}

bool Readings::LatinHolds(uint32_t entry, std::string_view text, const RomajiKey& key) {
  Entry& e = entries_[entry];
  if (entry < graph_of_.size() && graph_of_[entry] != kNone) {
    const Graph& g = graphs_[graph_of_[entry]];
    return key.Holds(g.nodes, std::span(edges_).subspan(g.at, g.size));
  }
  CodesOf(e, text, codes_);
  graph_ = RomajiOf(codes_);
  if (edges_.size() + graph_.edges.size() <= kGraphEdgesKept) {
    // Room for all of them at once: the pages are only taken as they are written.
    if (edges_.capacity() == 0) edges_.reserve(kGraphEdgesKept);
    if (graph_of_.size() <= entry) graph_of_.resize(entries_.size(), kNone);
    graph_of_[entry] = static_cast<uint32_t>(graphs_.size());
    graphs_.push_back({static_cast<uint32_t>(edges_.size()), static_cast<uint32_t>(graph_.edges.size()), graph_.nodes});
    edges_.insert(edges_.end(), graph_.edges.begin(), graph_.edges.end());
  }
  return key.Holds(graph_);
}

void Readings::Clear() {
  // Given back to the system, not only emptied: the run may never need as many again.
  texts_ = {};
  entries_ = {};
  readings_ = {};
  run_texts_ = {};
  runs_ = {};
  run_readings_ = {};
  graphs_ = {};
  graph_of_ = {};
  edges_ = {};
  graph_ = {};
  walk_ = {};
}

ReadingFind::ReadingFind(Readings& readings, std::u32string_view key) : readings_(readings) {
  if (key.empty() || key.size() > kMaxReadingKey) return;
  const bool kana = std::any_of(key.begin(), key.end(), IsFoldedKana);
  const bool latin = std::any_of(key.begin(), key.end(), [](char32_t c) { return c >= U'a' && c <= U'z'; });
  if (kana) {
    kind_ = Kind::kKana;
    kana_.emplace(key);
  } else if (latin) {
    kind_ = Kind::kLatin;
    latin_.emplace(key);
  } else {
    return;
  }
  for (const char32_t c : key) need_ |= CodeBit(c);
  // Texts no dish holds any more pile up as other programs and the user change dishes: when
  // they outnumber those the last find met, everything is read afresh.
  if (readings_.entries_.size() > 2 * std::max<size_t>(readings_.met_last_, 4096)) readings_.Clear();
  // Each find has a number of its own among those an entry may have met.
  if (++readings_.find_ == 0) {
    for (Readings::Entry& e : readings_.entries_) e.find = 0;
    readings_.find_ = 1;
  }
}

ReadingFind::~ReadingFind() {
  if (!active()) return;
  readings_.met_last_ = met_;
  readings_.walk_.resize(walked_);
  if (readings_.source_used_) readings_.source_->Done();
  readings_.source_used_ = false;
}

bool ReadingFind::Holds(std::string_view sjis) {
  if (!active()) return false;
  while (!sjis.empty() && sjis.back() == ' ') sjis.remove_suffix(1);
  // A text of ASCII alone is its own reading, which the find's letters look at already.
  if (sjis.size() > kLongestText || std::all_of(sjis.begin(), sjis.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; }))
    return false;
  uint32_t entry = 0;
  std::deque<uint32_t>& walk = readings_.walk_;
  if (walked_ < walk.size() && readings_.texts_.Is(walk[walked_], sjis)) {
    entry = walk[walked_];
  } else {
    entry = readings_.EntryOf(sjis);
    if (walked_ < walk.size()) {
      walk[walked_] = entry;
    } else {
      walk.push_back(entry);
    }
  }
  ++walked_;
  Readings::Entry& e = readings_.entries_[entry];
  if (e.find == readings_.find_) return e.holds;
  e.find = readings_.find_;
  ++met_;
  if (kind_ == Kind::kKana) {
    e.holds = e.read() && (need_ & ~e.kana_bits) == 0 && readings_.KanaHolds(e, *kana_);
  } else {
    e.holds = (need_ & ~e.letter_bits) == 0 && readings_.LatinHolds(entry, sjis, *latin_);
  }
  return e.holds;
}

}  // namespace text
