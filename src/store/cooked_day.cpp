/*
 * Judges and converts cooking dates. DayNumber does all the checking, CookedDay spells out its
 * result, and HizukeOf goes the other way by position alone, without checking the digits.
 */
#include "store/cooked_day.h"

namespace store {
namespace {

int Digits2(std::string_view s, size_t at) {
  const char a = s[at], b = s[at + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
  return (a - '0') * 10 + (b - '0');
}

bool Leap(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

}  // namespace

int DayNumber(std::string_view hizuke) {
  if (hizuke.size() < 6) return 0;
  const int yy = Digits2(hizuke, 0), mm = Digits2(hizuke, 2), dd = Digits2(hizuke, 4);
  // The -1 Digits2 gives for a non-digit fails these tests along with a month or day of 00.
  if (yy < 0 || mm < 1 || mm > 12 || dd < 1) return 0;
  const int year = yy >= 70 ? 1900 + yy : 2000 + yy;
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int days = kDays[mm - 1] + (mm == 2 && Leap(year) ? 1 : 0);
  if (dd > days) return 0;
  return year * 10000 + mm * 100 + dd;
}

std::optional<std::string> CookedDay(std::string_view hizuke) {
  const int n = DayNumber(hizuke);
  if (n == 0) return std::nullopt;
  std::string out = "0000-00-00";
  // For 20240305 the values are 2024, 3 and 5; each is written from its last digit leftwards, so 3
  // becomes "03" and the dashes stay.
  const int parts[][3] = {{n / 10000, 0, 4}, {n / 100 % 100, 5, 2}, {n % 100, 8, 2}};
  for (const auto& [value, at, width] : parts) {
    for (int i = width - 1, v = value; i >= 0; --i, v /= 10) out[static_cast<size_t>(at + i)] = static_cast<char>('0' + v % 10);
  }
  return out;
}

std::string HizukeOf(std::string_view day) {
  // Six blanks are no date to DayNumber either.
  if (day.size() != 10) return std::string(6, ' ');
  return std::string(day.substr(2, 2)) + std::string(day.substr(5, 2)) + std::string(day.substr(8, 2));
}

}  // namespace store
