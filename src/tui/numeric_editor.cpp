#include "tui/numeric_editor.h"

#include "tui/keys.h"
#include "tui/sjis.h"
#include "tui/text.h"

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
  if (char ending = CommandEnding(s, key, key_set)) return ending;
  if (key.empty() || s.text.empty() || SharedEditKey(s, key)) return 0;
  std::string& text = s.text;
  const int width = static_cast<int>(text.size());
  int& pos = s.pos;
  const uint8_t c1 = static_cast<uint8_t>(key[0]), c2 = static_cast<uint8_t>(key.back());
  const size_t at = static_cast<size_t>(pos - 1);

  if (c1 == 0 && c2 == key::kRight) {
    if (pos < width) ++pos;
  } else if (c1 == 0 && c2 == key::kLeft) {
    if (pos > 1) --pos;
  } else if (c1 == 0 && c2 == key::kDel) {
    text.erase(at, 1);
    text += ' ';
  } else if (c1 == 8) {
    if (pos == 1) return 0;
    if (pos == width && text.back() != ' ') {
      text.back() = ' ';
    } else {
      text.erase(at - 1, 1);
      text += ' ';
      --pos;
    }
  } else if (key.size() == 1) {
    char digit = static_cast<char>(c1);
    if (char kana = KanaDigit(c1)) digit = kana;
    if (digit < '0' || digit > '9') return 0;
    if (s.insert && pos < width) {
      text.insert(at, 1, digit);
      text.pop_back();
    } else {
      text[at] = digit;
    }
    if (pos < width) ++pos;
  }
  return 0;
}

char EditNumber(Console& con, const Field& f, std::string& text, std::string_view key_set) {
  EditState s{AlignLeft(text, f.width), 1, true};
  const char ending = RunEditor(con, f, s, key_set, NumberEditStep);
  text = AlignRight(s.text, f.width);
  DrawFieldDone(con, f, text);
  return ending;
}

long DecimalValue(std::string_view text) {
  long value = 0;
  bool negative = false, started = false;
  for (size_t i = 0; i < text.size();) {
    const size_t n = sjis::CharLength(text, i);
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
