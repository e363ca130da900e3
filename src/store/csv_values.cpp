#include "store/csv_values.h"

#include <initializer_list>
#include <vector>

#include "text/find_key.h"
#include "text/sjis.h"
#include "text/whole_chars.h"

namespace store::csv {
namespace {

using text::sjis::Sj;

// The folded form of an item, in a buffer kept from call to call: an import folds an item or
// two of every dish. Folding makes full-width digits, letters and signs half-width, letters
// lower case, full-width blanks plain ones, and drops the blanks around the text.
const std::u32string& Folded(std::string_view item) {
  thread_local std::u32string key;
  key.clear();
  text::AppendFindKey(key, item);
  return key;
}

std::u32string KeyOf(const char8_t* utf8) { return text::FindKey(Sj(utf8)); }

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// The run of digits at key[at], moved past.
std::u32string_view Digits(std::u32string_view key, size_t& at) {
  const size_t start = at;
  while (at < key.size() && IsDigit(key[at])) ++at;
  return key.substr(start, at - start);
}

int Value(std::u32string_view digits) {
  int v = 0;
  for (const char32_t c : digits) v = v * 10 + static_cast<int>(c - U'0');
  return v;
}

void SkipBlanks(std::u32string_view key, size_t& at) {
  while (at < key.size() && key[at] == U' ') ++at;
}

// The number at the start of a folded item as ParseNumber reads it, its thousands commas
// left out: a sign, digits in groups of three after a comma, and a fraction. Empty when
// there is none or its commas are misplaced.
std::string LeadingNumber(std::u32string_view key, size_t& at) {
  std::string out;
  if (at < key.size() && (key[at] == U'-' || key[at] == U'+')) out += static_cast<char>(key[at++]);
  const std::u32string_view first = Digits(key, at);
  if (first.empty()) return "";
  for (const char32_t c : first) out += static_cast<char>(c);
  const bool grouped = at < key.size() && key[at] == U',';
  if (grouped && first.size() > 3) return "";
  while (at < key.size() && key[at] == U',') {
    ++at;
    const std::u32string_view group = Digits(key, at);
    if (group.size() != 3) return "";
    for (const char32_t c : group) out += static_cast<char>(c);
  }
  if (at < key.size() && key[at] == U'.') {
    out += '.';
    ++at;
    for (const char32_t c : Digits(key, at)) out += static_cast<char>(c);
  }
  return out;
}

bool IsOneOf(std::u32string_view rest, const std::vector<std::u32string>& units) {
  for (const std::u32string& u : units)
    if (rest == u) return true;
  return false;
}

// A time written with 時間: "1時間", "1時間30分", hours and minutes whole numbers.
NumberFault HoursAndMinutes(std::u32string_view key, size_t at, int hours, int& value) {
  static const std::u32string kMinutes = KeyOf(u8"分");
  long minutes = 60L * hours;
  SkipBlanks(key, at);
  if (at < key.size()) {
    const std::u32string_view m = Digits(key, at);
    if (m.empty() || m.size() > 5) return NumberFault::kNotDecimal;
    SkipBlanks(key, at);
    if (key.substr(at) != kMinutes) return NumberFault::kNotDecimal;
    minutes += Value(m);
  }
  if (!InIntRange(minutes)) return NumberFault::kOutOfRange;
  value = static_cast<int>(minutes);
  return NumberFault::kNone;
}

bool Leap(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysIn(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return kDays[month - 1] + (month == 2 && Leap(year) ? 1 : 0);
}

DateFault SetDay(int year, int month, int day, std::string& hizuke) {
  if (month < 1 || month > 12 || day < 1 || day > DaysIn(year, month)) return DateFault::kUnreadable;
  if (year < 1970) return DateFault::kBefore1970;
  if (year > 2069) return DateFault::kAfter2069;
  const int parts[] = {year % 100, month, day};
  hizuke.clear();
  for (const int p : parts) {
    hizuke += static_cast<char>('0' + p / 10);
    hizuke += static_cast<char>('0' + p % 10);
  }
  return DateFault::kNone;
}

// A spreadsheet's day number: days since 1899-12-30, so 25569 is 1970-01-01.
DateFault SetDayNumber(int n, std::string& hizuke) {
  constexpr int k1970 = 25569, k2069 = 62093;  // 2069-12-31
  if (n < k1970) return DateFault::kBefore1970;
  if (n > k2069) return DateFault::kAfter2069;
  // The civil date of a count of days since 1970-01-01, by 400-year eras from 0000-03-01.
  const int z = n - k1970 + 719468;
  const int era = z / 146097, doe = z % 146097;
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  const int day = doy - (153 * mp + 2) / 5 + 1;
  const int month = mp < 10 ? mp + 3 : mp - 9;
  const int year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  return SetDay(year, month, day, hizuke);
}

// The time a spreadsheet writes after a date cell's day: H:MM, H:MM:SS, H:MM:SS.fff.
bool TimeOfDay(std::u32string_view key, size_t at) {
  auto part = [&](size_t min, size_t max) {
    const size_t n = Digits(key, at).size();
    return n >= min && n <= max;
  };
  if (!part(1, 2) || at >= key.size() || key[at] != U':' || (++at, !part(2, 2))) return false;
  if (at < key.size() && key[at] == U':') {
    ++at;
    if (!part(2, 2)) return false;
    if (at < key.size() && key[at] == U'.') {
      ++at;
      if (!part(1, 9)) return false;
    }
  }
  return at == key.size();
}

DateFault ReadDateForms(std::u32string_view key, std::string& hizuke) {
  static const std::u32string kYear = KeyOf(u8"年"), kMonth = KeyOf(u8"月"), kDay = KeyOf(u8"日");
  size_t at = 0;
  const std::u32string_view first = Digits(key, at);
  int year, month, day;
  if (first.size() == 8) {
    year = Value(first.substr(0, 4));
    month = Value(first.substr(4, 2));
    day = Value(first.substr(6, 2));
  } else if (first.size() == 4 && at < key.size()) {
    year = Value(first);
    const char32_t sep = key[at++];
    const bool kanji = sep == kYear[0];
    if (!kanji && sep != U'/' && sep != U'-' && sep != U'.') return DateFault::kUnreadable;
    const std::u32string_view m = Digits(key, at);
    if (m.empty() || m.size() > 2 || at >= key.size() || key[at++] != (kanji ? kMonth[0] : sep))
      return DateFault::kUnreadable;
    const std::u32string_view d = Digits(key, at);
    if (d.empty() || d.size() > 2 || (kanji && (at >= key.size() || key[at++] != kDay[0])))
      return DateFault::kUnreadable;
    month = Value(m);
    day = Value(d);
  } else {
    return DateFault::kUnreadable;
  }
  if (at < key.size()) {
    if (key[at] != U' ') return DateFault::kUnreadable;
    SkipBlanks(key, at);
    if (!TimeOfDay(key, at)) return DateFault::kUnreadable;
  }
  return SetDay(year, month, day, hizuke);
}

// A full-width digit: 0x82 0x4F (０) to 0x82 0x58 (９).
bool IsWideDigit(std::string_view s, size_t i, size_t len) {
  return len == 2 && static_cast<uint8_t>(s[i]) == 0x82 && static_cast<uint8_t>(s[i + 1]) >= 0x4F &&
         static_cast<uint8_t>(s[i + 1]) <= 0x58;
}

// The places an item takes in the six bytes of a date: its bytes, a full-width digit counting
// one, as it is stored half-width when it would not fit otherwise.
size_t DatePlaces(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size();) {
    const size_t len = text::sjis::CharLength(s, i);
    n += IsWideDigit(s, i, len) ? 1 : len;
    i += len;
  }
  return n;
}

// The item with its full-width digits made half-width.
std::string NarrowDigits(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    const size_t len = text::sjis::CharLength(s, i);
    if (IsWideDigit(s, i, len)) {
      out += static_cast<char>('0' + (static_cast<uint8_t>(s[i + 1]) - 0x4F));
    } else {
      out.append(s.substr(i, len));
    }
    i += len;
  }
  return out;
}

bool AllDigits(std::u32string_view key) {
  for (const char32_t c : key)
    if (!IsDigit(c)) return false;
  return !key.empty();
}

}  // namespace

NumberFault ParseAmount(std::string_view item, Unit unit, int& value) {
  const NumberFault plain = ParseNumber(item, value);
  if (plain != NumberFault::kNotDecimal) return plain;
  static const std::vector<std::u32string> kPageUnits = {KeyOf(u8"頁"), KeyOf(u8"ページ"), KeyOf(u8"p")};
  static const std::vector<std::u32string> kCalUnits = {KeyOf(u8"kcal"), KeyOf(u8"キロカロリー")};
  static const std::u32string kMinutes = KeyOf(u8"分"), kHours = KeyOf(u8"時間");
  const std::u32string& key = Folded(item);
  size_t at = 0;
  const std::string number = LeadingNumber(key, at);
  if (number.empty()) return NumberFault::kNotDecimal;
  SkipBlanks(key, at);
  const std::u32string_view rest = std::u32string_view(key).substr(at);
  bool unit_ok = rest.empty();
  switch (unit) {
    case Unit::kPage: unit_ok |= IsOneOf(rest, kPageUnits); break;
    case Unit::kCal: unit_ok |= IsOneOf(rest, kCalUnits); break;
    case Unit::kJikan:
      if (rest.starts_with(kHours)) {
        int hours = 0;
        if (number.find_first_not_of("0123456789") != std::string::npos) return NumberFault::kNotDecimal;
        if (const NumberFault f = ParseNumber(number, hours); f != NumberFault::kNone) return f;
        return HoursAndMinutes(key, at + kHours.size(), hours, value);
      }
      unit_ok |= rest == kMinutes;
      break;
  }
  if (!unit_ok) return NumberFault::kNotDecimal;
  return ParseNumber(number, value);
}

bool HoldsDigits(std::string_view item, size_t n) {
  if (item.size() < n) return false;
  // A one-byte character other than a digit or a blank (a slash, a letter) rules it out
  // before any folding. The walk goes by characters: full-width digits end in trail bytes
  // that look like letters.
  for (size_t i = 0; i < item.size();) {
    const size_t len = text::sjis::CharLength(item, i);
    const char c = item[i];
    if (len == 1 && c != ' ' && (c < '0' || c > '9')) return false;
    i += len;
  }
  const std::u32string& key = Folded(item);
  return key.size() == n && AllDigits(key);
}

DateFault ReadDate(std::string_view item, FiveDigits five, std::string& hizuke) {
  while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
  if (five != FiveDigits::kAsTyped && HoldsDigits(item, 5)) {
    const std::u32string& key = Folded(item);
    if (five == FiveDigits::kDayNumber) return SetDayNumber(Value(key), hizuke);
    hizuke = "0";
    for (const char32_t c : key) hizuke += static_cast<char>(c);
    return DateFault::kNone;
  }
  // What fits the six bytes stands as typed, whole: nothing is cut without a word.
  if (DatePlaces(item) <= static_cast<size_t>(kHizukeWidth)) {
    if (item.size() <= static_cast<size_t>(kHizukeWidth)) {
      hizuke.assign(item);
    } else {
      hizuke = NarrowDigits(item);
    }
    text::FitInPlace(hizuke, kHizukeWidth);
    return DateFault::kNone;
  }
  const DateFault fault = ReadDateForms(Folded(item), hizuke);
  return fault;
}

size_t SplitIngredients(std::string_view item, std::array<std::string_view, kIngredients>& out) {
  // 、 ・ ／ and the full-width blank share the lead byte 0x81; ､ and ･ are half-width.
  auto separator = [](std::string_view c) {
    const auto b = static_cast<uint8_t>(c[0]);
    if (c.size() == 1) return b == ',' || b == '/' || b == 0xA4 || b == 0xA5;
    const auto t = static_cast<uint8_t>(c[1]);
    return b == 0x81 && (t == 0x40 || t == 0x41 || t == 0x45 || t == 0x5E);
  };
  size_t pieces = 0, start = 0;
  auto piece = [&](size_t end) {
    std::string_view p = item.substr(start, end - start);
    while (!p.empty() && p.front() == ' ') p.remove_prefix(1);
    while (!p.empty() && p.back() == ' ') p.remove_suffix(1);
    if (p.empty()) return;
    if (pieces < out.size()) out[pieces] = p;
    ++pieces;
  };
  for (size_t i = 0; i < item.size();) {
    const size_t n = text::sjis::CharLength(item, i);
    i += n;
    if (separator(item.substr(i - n, n))) {
      piece(i - n);
      start = i;
    }
  }
  piece(item.size());
  return pieces;
}

}  // namespace store::csv
