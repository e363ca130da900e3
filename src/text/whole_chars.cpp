#include "text/whole_chars.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "text/sjis.h"

namespace text {

size_t CharStartAt(std::string_view s, size_t i) {
  size_t at = 0;
  while (at < s.size()) {
    const size_t next = at + sjis::CharLength(s, at);
    if (next > i) return at;
    at = next;
  }
  return at;
}

void BlankBrokenChars(std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const size_t n = sjis::CharLength(s, i);
    if (n == 1 && sjis::IsLead(static_cast<uint8_t>(s[i]))) s[i] = ' ';
    i += n;
  }
}

void FitInPlace(std::string& text, size_t width) {
  text.resize(width, ' ');
  // Every dish record read or written passes here, so what starts no double-byte character (a
  // blank above all) is passed over eight bytes at a time where all eight are below 0x80.
  // Near the end it is the last eight that are tested, some of them passed already: they are
  // single-byte characters too, so the walk may end there.
  auto eight_single = [&](size_t at) {
    uint64_t eight;
    std::memcpy(&eight, text.data() + at, sizeof eight);
    return (eight & 0x8080808080808080u) == 0;
  };
  for (size_t i = 0; i < width;) {
    const size_t at = std::min(i, width >= 8 ? width - 8 : i);
    if (at + 8 <= width && eight_single(at)) {
      i = at + 8;
    } else if (!sjis::IsLead(static_cast<uint8_t>(text[i]))) {
      ++i;
    } else if (i + 1 < width && sjis::IsTrail(static_cast<uint8_t>(text[i + 1]))) {
      i += 2;
    } else {
      text[i++] = ' ';
    }
  }
}

std::string FitWhole(std::string_view text, int w) {
  const size_t width = w > 0 ? static_cast<size_t>(w) : 0;
  std::string out(text.substr(0, width));
  FitInPlace(out, width);
  return out;
}

std::string FitWholeRight(std::string_view text, int w) {
  const size_t width = w > 0 ? static_cast<size_t>(w) : 0;
  if (text.size() <= width) return std::string(width - text.size(), ' ') + std::string(text);
  const size_t cut = text.size() - width;
  size_t start = CharStartAt(text, cut);
  if (start < cut) start += sjis::CharLength(text, start);  // the trail byte of a cut character
  std::string out(start - cut, ' ');
  out += text.substr(start);
  BlankBrokenChars(out);
  return out;
}

}  // namespace text
