/*
 * Cuts or pads Shift-JIS text to a byte width without leaving half a double-byte character at an
 * edge; a blank takes the place of a lost half.
 */
#include "tui/whole_chars.h"

#include "tui/sjis.h"

namespace tui {

// Walks from the front, since a byte seen alone may be a lead or a trail; i at or past the end
// gives s.size().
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

std::string FitWhole(std::string_view text, int w) {
  const size_t width = w > 0 ? static_cast<size_t>(w) : 0;
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  BlankBrokenChars(out);
  return out;
}

std::string FitWholeRight(std::string_view text, int w) {
  const size_t width = w > 0 ? static_cast<size_t>(w) : 0;
  if (text.size() <= width) return std::string(width - text.size(), ' ') + std::string(text);
  const size_t cut = text.size() - width;
  size_t start = CharStartAt(text, cut);
  // Four bytes あい in width 3: cut is 1, start moves from 0 to 2, and one blank fills the gap.
  if (start < cut) start += sjis::CharLength(text, start);  // the trail byte of a cut character
  std::string out(start - cut, ' ');
  out += text.substr(start);
  BlankBrokenChars(out);
  return out;
}

}  // namespace tui
