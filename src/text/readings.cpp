#include "text/readings.h"

#include <algorithm>

namespace text {

namespace {

// Longer than any field of a dish: such a text, written by another program, keeps its letters.
constexpr size_t kLongestText = 255;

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

Readings::Entry& Readings::EntryOf(std::string_view text) {
  if (const auto at = texts_.find(text); at != texts_.end()) return at->second;
  ReadText read = ReadingOf(text, [this](std::string_view run) { return ReadRun(run); });
  Entry e;
  e.reading = std::move(read.reading);
  e.read = read.read;
  for (const char32_t c : e.reading) {
    if (c == kReadingOpen || c == kReadingOr || c == kReadingClose) continue;
    e.kana_bits |= CodeBit(c);
    e.letter_bits |= RomajiBits(c);
  }
  return texts_.emplace(std::string(text), std::move(e)).first->second;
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
  if (readings_.texts_.size() > 2 * std::max<size_t>(readings_.met_last_, 4096)) {
    readings_.texts_.clear();
    readings_.runs_.clear();
  }
  ++readings_.find_;
}

ReadingFind::~ReadingFind() {
  if (!active()) return;
  readings_.met_last_ = met_;
  if (readings_.source_used_) readings_.source_->Done();
  readings_.source_used_ = false;
}

bool ReadingFind::Holds(std::string_view sjis) {
  if (!active()) return false;
  while (!sjis.empty() && sjis.back() == ' ') sjis.remove_suffix(1);
  // A text of ASCII alone is its own reading, which the find's letters look at already.
  if (sjis.size() > kLongestText || std::all_of(sjis.begin(), sjis.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; }))
    return false;
  Readings::Entry& e = readings_.EntryOf(sjis);
  if (e.find == readings_.find_) return e.holds;
  e.find = readings_.find_;
  ++met_;
  if (kind_ == Kind::kKana) {
    e.holds = e.read && (need_ & ~e.kana_bits) == 0 && ReadingHolds(e.reading, *kana_);
  } else {
    e.holds = false;
    if ((need_ & ~e.letter_bits) == 0) {
      if (!e.romaji_made) {
        e.romaji = RomajiOf(e.reading);
        e.romaji_made = true;
      }
      e.holds = latin_->Holds(e.romaji);
    }
  }
  return e.holds;
}

}  // namespace text
