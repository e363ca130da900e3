#include "text/readings.h"

#include <algorithm>
#include <cstring>

namespace text {

namespace {

// Longer than any field of a dish: such a text, written by another program, keeps its letters.
constexpr size_t kLongestText = 255;

uint32_t HashOf(std::string_view text) {
  const size_t h = std::hash<std::string_view>{}(text);
  return static_cast<uint32_t>(h ^ (h >> 32));
}

}  // namespace

const Reading* Readings::ReadRun(std::string_view run) {
  if (const auto at = runs_.find(run); at != runs_.end()) return at->second ? &*at->second : nullptr;
  if (missing_) return nullptr;
  source_used_ = true;
  const std::optional<std::string> out = source_->Read(run);
  if (!out) {
    missing_ = true;
    return nullptr;
  }
  const auto& kept = runs_.emplace(std::string(run), ParseKanjiReading(*out)).first->second;
  return kept ? &*kept : nullptr;
}

bool Readings::Is(uint32_t entry, std::string_view text) const {
  const Entry& e = entries_[entry];
  return e.text_size == text.size() && std::memcmp(texts_.data() + e.text_at, text.data(), text.size()) == 0;
}

uint32_t Readings::EntryOf(std::string_view text) {
  const uint32_t hash = HashOf(text);
  size_t mask = slots_.size() - 1;
  size_t at = slots_.empty() ? 0 : hash & mask;
  for (; !slots_.empty() && slots_[at].entry != 0; at = (at + 1) & mask)
    if (slots_[at].hash == hash && Is(slots_[at].entry - 1, text)) return slots_[at].entry - 1;

  ReadText read = text::ReadingOf(text, [this](std::string_view run) { return ReadRun(run); });
  Entry e;
  e.text_at = static_cast<uint32_t>(texts_.size());
  e.text_size = static_cast<uint32_t>(text.size());
  e.reading_at = static_cast<uint32_t>(readings_.size());
  e.reading_size = static_cast<uint32_t>(read.reading.size());
  e.read = read.read;
  for (const char32_t c : read.reading) {
    if (c == kReadingOpen || c == kReadingOr || c == kReadingClose) continue;
    e.kana_bits |= CodeBit(c);
    e.letter_bits |= RomajiBits(c);
  }
  texts_.append(text);
  readings_ += read.reading;
  entries_.push_back(e);
  romaji_.emplace_back();
  const uint32_t entry = static_cast<uint32_t>(entries_.size());

  // At most half the slots in use: a lookup ends within a few.
  if (2 * entries_.size() > slots_.size()) {
    std::vector<Slot> grown(std::max<size_t>(1024, 2 * slots_.size()));
    mask = grown.size() - 1;
    for (const Slot& s : slots_) {
      if (s.entry == 0) continue;
      size_t to = s.hash & mask;
      while (grown[to].entry != 0) to = (to + 1) & mask;
      grown[to] = s;
    }
    slots_.swap(grown);
    at = hash & mask;
    while (slots_[at].entry != 0) at = (at + 1) & mask;
  }
  slots_[at] = {hash, entry};
  return entry - 1;
}

const RomajiGraph& Readings::GraphOf(uint32_t entry) {
  std::optional<RomajiGraph>& g = romaji_[entry];
  if (!g) g = RomajiOf(ReadingOf(entries_[entry]));
  return *g;
}

void Readings::Clear() {
  // Given back to the system, not only emptied: the run may never need as many again.
  entries_ = {};
  slots_ = {};
  texts_ = {};
  readings_ = {};
  romaji_ = {};
  runs_ = {};
  walk_ = {};
  next_walk_ = {};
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
  ++readings_.find_;
  readings_.next_walk_.reserve(readings_.walk_.size());
}

ReadingFind::~ReadingFind() {
  if (!active()) return;
  readings_.met_last_ = met_;
  readings_.walk_.swap(readings_.next_walk_);
  readings_.next_walk_.clear();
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
  const std::vector<uint32_t>& walk = readings_.walk_;
  if (walked_ < walk.size() && readings_.Is(walk[walked_], sjis)) {
    entry = walk[walked_];
  } else {
    entry = readings_.EntryOf(sjis);
  }
  ++walked_;
  readings_.next_walk_.push_back(entry);
  Readings::Entry& e = readings_.entries_[entry];
  if (e.find == readings_.find_) return e.holds;
  e.find = readings_.find_;
  ++met_;
  if (kind_ == Kind::kKana) {
    e.holds = e.read && (need_ & ~e.kana_bits) == 0 && ReadingHolds(readings_.ReadingOf(e), *kana_);
  } else {
    e.holds = (need_ & ~e.letter_bits) == 0 && latin_->Holds(readings_.GraphOf(entry));
  }
  return e.holds;
}

}  // namespace text
