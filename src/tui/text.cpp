#include "tui/text.h"

#include "tui/sjis.h"

namespace tui {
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

std::string Fit(std::string_view text, int w) {
  const size_t width = Width(w);
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

std::string UpperSjis(std::string_view text) {
  std::string out(text);
  for (size_t i = 0; i < out.size(); ++i) {
    const uint8_t b = static_cast<uint8_t>(out[i]);
    // The trail of a double-byte character may be an ASCII letter (0x82 0x61 is a
    // full-width letter); it is skipped with its lead, never upper-cased.
    if (sjis::IsLead(b) && i + 1 < out.size() && sjis::IsTrail(static_cast<uint8_t>(out[i + 1]))) {
      ++i;
    } else if (b >= 'a' && b <= 'z') {
      out[i] = static_cast<char>(b - 'a' + 'A');
    }
  }
  return out;
}

}  // namespace tui
