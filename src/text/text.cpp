#include "text/text.h"

#include "text/sjis.h"

namespace text {
namespace {

size_t Width(int w) { return w > 0 ? static_cast<size_t>(w) : 0; }

// The last w bytes of a text, or the whole text when it is no longer.
std::string LastBytes(std::string_view text, size_t w) {
  return std::string(text.size() > w ? text.substr(text.size() - w) : text);
}

}  // namespace

std::string Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::string AlignLeft(std::string_view text, int w) { return Fit(Trim(text), w); }

std::string AlignRight(std::string_view text, int w) {
  const size_t width = Width(w);
  std::string trimmed = Trim(text);
  if (trimmed.size() >= width) return LastBytes(trimmed, width);
  return std::string(width - trimmed.size(), ' ') + trimmed;
}

std::string AlignRight(long n, int w) { return AlignRight(std::to_string(n), w); }

// The sign is part of the decimal form, so the zeros go in front of it: -7 in width 4 is
// "00-7".
std::string ZeroPad(long n, int w) {
  const size_t width = Width(w);
  const std::string digits = std::to_string(n);
  if (digits.size() >= width) return LastBytes(digits, width);
  return std::string(width - digits.size(), '0') + digits;
}

std::string_view CutBytes(std::string_view text, int w) { return text.substr(0, Width(w)); }

std::string_view CutWhole(std::string_view text, int w) {
  const size_t width = Width(w);
  // From the start: a trail byte (0x40-0x7E included) cannot be told from a single byte
  // by looking at it alone.
  size_t end = 0, last = 0;
  while (end < text.size()) {
    const size_t n = sjis::CharLength(text, end);
    if (end + n > width) break;
    last = n;
    end += n;
  }
  if (last == 1 && sjis::IsLead(static_cast<uint8_t>(text[end - 1]))) --end;
  return text.substr(0, end);
}

std::string Shorten(std::string_view text, int w) {
  if (text.size() <= Width(w)) return std::string(text);
  constexpr std::string_view kEllipsis = "\x81\x63";  // …
  if (Width(w) < kEllipsis.size()) return std::string(CutWhole(text, w));
  return std::string(CutWhole(text, w - static_cast<int>(kEllipsis.size()))) + std::string(kEllipsis);
}

std::string Fit(std::string_view text, int w) {
  std::string out(CutBytes(text, w));
  out.resize(Width(w), ' ');
  return out;
}

std::string NameThenText(std::string_view name, std::string_view rest, int w) {
  const size_t width = Width(w);
  if (name.size() + rest.size() <= width) return std::string(name) + std::string(rest);
  constexpr std::string_view kEllipsis = "\x81\x63";  // …
  const int room = static_cast<int>(width) - static_cast<int>(kEllipsis.size() + rest.size());
  std::string out(CutWhole(name, room));
  out += kEllipsis;
  out += CutWhole(rest, static_cast<int>(width - out.size()));
  return out;
}

std::string UpperSjis(std::string_view text) {
  std::string out(text);
  // The trail of a double-byte character may be an ASCII letter (0x82 0x61 is a full-width
  // letter); it is skipped with its lead, never upper-cased.
  for (size_t i = 0, n = 0; i < out.size(); i += n) {
    n = sjis::CharLength(out, i);
    if (n == 1 && out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 'a' + 'A');
  }
  return out;
}

}  // namespace text
