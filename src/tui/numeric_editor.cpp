#include "tui/numeric_editor.h"

#include "tui/keys.h"
#include "text/sjis.h"
#include "text/text.h"

namespace tui {
namespace {

// The keys 0 to 9 in kana mode, in digit order.
constexpr uint8_t kKanaDigits[10] = {0xDC, 0xC7, 0xCC, 0xB1, 0xB3, 0xB4, 0xB5, 0xD4, 0xD5, 0xD6};

constexpr long kSaturated = 1000000000L;

}  // namespace

char KanaDigit(uint8_t b) {
  for (int d = 0; d < 10; ++d) {
    if (kKanaDigits[d] == b) return static_cast<char>('0' + d);
  }
  return 0;
}

char NumberEditStep(EditState& s, std::string_view key, std::string_view key_set) {
  // On a field of digits and blanks every key the two editors share does what it does in a
  // line; only what may be typed, and BS on the first place, differ.
  if (key.size() == 1 && static_cast<uint8_t>(key[0]) >= 32) {
    char digit = key[0];
    if (char kana = KanaDigit(static_cast<uint8_t>(digit))) digit = kana;
    if (digit < '0' || digit > '9') return 0;
    const char typed[] = {digit};
    return LineEditStep(s, std::string_view(typed, 1), key_set);
  }
  if (key.size() == 2 && key[0] != '\0') return 0;  // a double-byte character
  if (key == key::kBs && s.pos == 1) return 0;
  return LineEditStep(s, key, key_set);
}

char EditNumber(Console& con, const Field& f, std::string& text, std::string_view key_set) {
  EditState s{text::AlignLeft(text, f.width), 1, true};
  const char ending = RunEditor(con, f, s, key_set, NumberEditStep);
  text = text::AlignRight(s.text, f.width);
  DrawFieldDone(con, f, text);
  return ending;
}

long DecimalValue(std::string_view text) {
  long value = 0;
  bool negative = false, started = false;
  for (size_t i = 0; i < text.size();) {
    const size_t n = text::sjis::CharLength(text, i);
    const uint8_t b = static_cast<uint8_t>(text[i]);
    i += n;
    if (n == 1 && b == ' ') continue;
    char digit = n == 1 ? static_cast<char>(b) : 0;
    if (n == 1 && KanaDigit(b)) digit = KanaDigit(b);
    if (digit == '-' && !started && !negative) {
      negative = true;
      continue;
    }
    if (digit < '0' || digit > '9') break;
    started = true;
    value = value * 10 + (digit - '0');
    if (value > kSaturated) value = kSaturated;
  }
  return negative ? -value : value;
}

}  // namespace tui
