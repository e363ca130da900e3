#include "text/reading.h"

#include <algorithm>

#include "text/find_key.h"
#include "text/sjis.h"

namespace text {

namespace {

// A lead byte of the kanji rows (JIS rows 16 on, and the vendor rows after them).
bool IsKanjiLead(uint8_t b) { return (b >= 0x88 && b <= 0x9F) || b >= 0xE0; }

}  // namespace

std::optional<Reading> ParseKanjiReading(std::string_view sjis) {
  Reading out;
  out.reserve(sjis.size());  // a code a byte at the most
  bool open = false;
  size_t piece = 0;  // where the letters not yet folded begin
  auto fold_to = [&](size_t end) { AppendFolded(out, sjis.substr(piece, end - piece)); };
  for (size_t i = 0; i < sjis.size();) {
    const size_t n = sjis::CharLength(sjis, i);
    // A brace or a bar is only ever one byte of its own: as a trail byte (ボ is 83 7B) it is
    // part of its character.
    const char c = n == 1 ? sjis[i] : '\0';
    if (c == '{' || c == '|' || c == '}') {
      if ((c == '{') == open) return std::nullopt;
      fold_to(i);
      out += c == '{' ? kReadingOpen : c == '|' ? kReadingOr : kReadingClose;
      open = c != '}';
      piece = i + 1;
    }
    i += n;
  }
  if (open) return std::nullopt;
  fold_to(sjis.size());
  return out;
}

void ForEachReadingPiece(std::string_view sjis, const std::function<void(std::string_view piece, bool kanji)>& f) {
  while (!sjis.empty() && sjis.back() == ' ') sjis.remove_suffix(1);
  size_t plain = 0;  // the start of the letters not yet given
  for (size_t i = 0; i < sjis.size();) {
    // A run: double-byte and half-width kana characters, walked as the key walks the text.
    size_t end = i;
    bool kanji = false;
    for (;;) {
      if (end >= sjis.size()) break;
      const uint8_t b = static_cast<uint8_t>(sjis[end]);
      const size_t n = sjis::CharLength(sjis, end);
      if (n == 2) {
        kanji = kanji || IsKanjiLead(b);
      } else if (!sjis::IsKana(b)) {
        break;
      }
      end += n;
    }
    if (end == i) {
      ++i;
      continue;
    }
    if (kanji) {
      if (plain < i) f(sjis.substr(plain, i - plain), false);
      f(sjis.substr(i, end - i), true);
      plain = end;
    }
    i = end;
  }
  if (plain < sjis.size()) f(sjis.substr(plain), false);
}

ReadText ReadingOf(std::string_view sjis, const std::function<const Reading*(std::string_view run)>& read_run) {
  ReadText r;
  r.reading.reserve(2 * sjis.size());  // a kanji reads in a few kana, a kana is one code
  ForEachReadingPiece(sjis, [&](std::string_view piece, bool kanji) {
    if (const Reading* read = kanji ? read_run(piece) : nullptr; read != nullptr) {
      r.reading += *read;
      r.read = true;
    } else {
      AppendFolded(r.reading, piece);
    }
  });
  // As in the key, blanks of either width at the ends are no part of it.
  const size_t first = r.reading.find_first_not_of(U' ');
  if (first == Reading::npos) {
    r.reading.clear();
  } else {
    r.reading.erase(r.reading.find_last_not_of(U' ') + 1);
    r.reading.erase(0, first);
  }
  return r;
}

bool ReadingHolds(std::u32string_view reading, const KeyBits& key) {
  ReadingScan scan(key);
  for (const char32_t c : reading)
    if (scan.Take(c)) return true;
  return false;
}

}  // namespace text
