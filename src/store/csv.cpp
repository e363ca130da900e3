#include "store/csv.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "text/sjis.h"
#include "text/whole_chars.h"

namespace store::csv {
namespace {


std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The index of the first `stop` byte at or after i (the line's size when none), i being the
// start of a character. A walk by characters would stop at the same byte, so a plain byte
// search gives it: a comma or a double quote is never the trail byte of a double-byte
// character, and a lone lead byte before one is a character of its own (CharLength), so no
// character ever holds the stop byte inside it.
size_t Find(std::string_view line, size_t i, char stop) {
  const size_t at = line.find(stop, i);
  return at == std::string_view::npos ? line.size() : at;
}

void AppendNumber(int n, std::string& out) { out += std::to_string(n); }

// A byte that ends a line or the file when the text is read back.
bool EndsText(char c) { return c == '\r' || c == '\n' || c == '\x1A'; }

// Appends a text field; false when it will not read back as it was.
bool AppendText(std::string_view field, std::string& out) {
  const std::string_view text = TrimBlanks(field);
  bool quote_it = false, ends_text = false;
  for (const char c : text) {
    quote_it |= c == ',' || c == '"';
    ends_text |= EndsText(c);
  }
  if (!quote_it && !ends_text) {
    out += text;
    return true;
  }
  if (quote_it) out += '"';
  for (const char c : text) {
    if (c == '"') {
      out += "\"\"";
    } else {
      out += EndsText(c) ? ' ' : c;
    }
  }
  if (quote_it) out += '"';
  return !ends_text;
}

}  // namespace

size_t ReadItem(std::string_view line, size_t pos, Item& item) {
  while (pos < line.size() && line[pos] == ' ') ++pos;
  item.doubled_quotes = false;
  size_t end;
  if (pos < line.size() && line[pos] == '"') {
    const size_t start = pos + 1;
    end = Find(line, start, '"');
    // A doubled quote stands for one and the item goes on. The old system never doubled one,
    // so the items of its files end where they always did.
    while (end + 1 < line.size() && line[end + 1] == '"') {
      item.doubled_quotes = true;
      end = Find(line, end + 2, '"');
    }
    item.text = line.substr(start, end - start);
    end = Find(line, end, ',');
  } else {
    end = Find(line, pos, ',');
    item.text = line.substr(pos, end - pos);
  }
  return end == line.size() ? std::string_view::npos : end + 1;
}

std::string_view ItemValue(const Item& item, std::string& buffer) {
  if (!item.doubled_quotes) return item.text;
  buffer.clear();
  for (size_t i = 0; i < item.text.size(); ++i) {
    buffer += item.text[i];
    if (item.text[i] == '"') ++i;  // the second of the pair
  }
  return buffer;
}

bool AllItemsBlank(std::string_view line) {
  Item item;
  for (size_t pos = 0; pos != std::string_view::npos;) {
    pos = ReadItem(line, pos, item);
    if (!TrimBlanks(item.text).empty()) return false;
  }
  return true;
}

Encoding DetectEncoding(std::string_view bytes) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  if (bytes.starts_with(kMark)) return {true, kMark.size()};
  bool beyond_ascii = false;
  for (size_t pos = 0; pos < bytes.size();) {
    if (static_cast<uint8_t>(bytes[pos]) < 0x80) {
      ++pos;
    } else if (text::sjis::DecodeUtf8(bytes, pos)) {
      beyond_ascii = true;
    } else {
      return {};
    }
  }
  return {beyond_ascii, 0};
}

bool Utf8ToSjis(std::string_view utf8, std::string& out, Unconvertible& bad) {
  for (size_t pos = 0; pos < utf8.size();) {
    const size_t at = pos;
    const std::optional<char32_t> cp = text::sjis::DecodeUtf8(utf8, pos);
    if (!cp) {
      bad = {true, static_cast<uint8_t>(utf8[at])};
      return false;
    }
    const std::string sjis = text::sjis::FromUnicode(*cp);
    if (sjis.empty()) {
      bad = {false, static_cast<uint32_t>(*cp)};
      return false;
    }
    out += sjis;
  }
  return true;
}

NumberFault ParseNumber(std::string_view item, int& value) {
  const std::string_view s = TrimBlanks(item);
  value = 0;
  if (s.empty()) return NumberFault::kNone;
  size_t i = 0;
  const bool negative = s[0] == '-';
  if (s[0] == '-' || s[0] == '+') ++i;

  // The integer part is summed only while it can still be in range, so no digit string
  // overflows; more digits than that are out of range once the syntax is known to be right.
  long whole = 0;
  bool big = false;
  size_t digits = 0;
  for (; i < s.size() && IsDigit(s[i]); ++i, ++digits) {
    if (whole > 100000) {
      big = true;
    } else {
      whole = whole * 10 + (s[i] - '0');
    }
  }
  int first_fraction = 0;   // the first digit after the point
  bool more_fraction = false;  // any non-zero digit after that one
  if (i < s.size() && s[i] == '.') {
    ++i;
    for (size_t k = 0; i < s.size() && IsDigit(s[i]); ++i, ++k, ++digits) {
      if (k == 0) {
        first_fraction = s[i] - '0';
      } else if (s[i] != '0') {
        more_fraction = true;
      }
    }
  }
  if (digits == 0 || i != s.size()) return NumberFault::kNotDecimal;
  if (big) return NumberFault::kOutOfRange;

  // A half goes to the even neighbour, as the screen's centring does.
  if (first_fraction > 5 || (first_fraction == 5 && (more_fraction || whole % 2 == 1))) ++whole;
  const long signed_value = negative ? -whole : whole;
  if (!InIntRange(signed_value)) return NumberFault::kOutOfRange;
  value = static_cast<int>(signed_value);
  return NumberFault::kNone;
}

ItemFault FillDish(std::span<const std::string_view> items, Dish& d) {
  auto item = [&](int k) {
    return static_cast<size_t>(k) <= items.size() ? items[static_cast<size_t>(k - 1)] : std::string_view();
  };
  // Each text is fitted once, on its own: the dish comes out as Normalize would make it, but
  // without walking the ingredients again for each one set.
  auto text = [&](int k, std::string& field, int width) {
    field.assign(item(k));
    text::FitInPlace(field, static_cast<size_t>(width));
  };
  text(1, d.mizoran, kNameWidth);
  text(2, d.janru, kJanruWidth);
  text(3, d.book, kBookWidth);
  const std::pair<int, int*> numbers[] = {{kPageItem, &d.page}, {kJikanItem, &d.jikan}, {kCalItem, &d.cal}};
  for (const auto& [k, field] : numbers) {
    const NumberFault fault = ParseNumber(item(k), *field);
    if (fault != NumberFault::kNone) return {k, fault};
  }
  text(7, d.hizuke, kHizukeWidth);
  // Whole ingredients of 20 bytes each end between two characters, so the six side by side
  // are the 120 bytes Normalize would leave.
  // The memo, set last, lends its buffer to each ingredient in turn: a dish read into the
  // same Dish as the one before allocates nothing.
  d.zairyou.clear();
  for (int i = 1; i <= kIngredients; ++i) {
    text(7 + i, d.memo, kIngredientWidth);
    d.zairyou += d.memo;
  }
  text(kItems, d.memo, kMemoWidth);
  return {};
}

bool AppendDishLine(const Dish& d, std::string& out) {
  bool faithful = true;
  auto text = [&](std::string_view field) {
    faithful &= AppendText(field, out);
    out += ',';
  };
  auto number = [&](int n) {
    AppendNumber(n, out);
    out += ',';
  };
  text(d.mizoran);
  text(d.janru);
  text(d.book);
  number(d.page);
  number(d.jikan);
  number(d.cal);
  text(d.hizuke);
  const std::string_view zairyou = d.zairyou;
  for (size_t i = 0; i < kIngredients; ++i) {
    text(zairyou.substr(std::min(zairyou.size(), i * kIngredientWidth), kIngredientWidth));
  }
  faithful &= AppendText(d.memo, out);
  out += "\r\n";
  return faithful;
}

}  // namespace store::csv
