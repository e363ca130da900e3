/*
 * Does date arithmetic by turning a day's text into a count of days and back. AddDays parses,
 * converts, adds and formats again; WeekFrom repeats that for each day, and Weekday needs only the
 * count.
 */
#include "store/week_days.h"

#include <cstdio>

namespace store {
namespace {

struct Ymd {
  int y, m, d;
};

// Takes exactly ten characters with dashes at 4 and 7; out is written only on success.
bool Parse(std::string_view day, Ymd& out) {
  if (day.size() != 10 || day[4] != '-' || day[7] != '-') return false;
  int v[3] = {0, 0, 0};
  const size_t at[3][2] = {{0, 4}, {5, 2}, {8, 2}};
  for (int i = 0; i < 3; ++i) {
    for (size_t k = at[i][0]; k < at[i][0] + at[i][1]; ++k) {
      if (day[k] < '0' || day[k] > '9') return false;
      v[i] = v[i] * 10 + (day[k] - '0');
    }
  }
  if (v[1] < 1 || v[1] > 12 || v[2] < 1 || v[2] > 31) return false;
  out = {v[0], v[1], v[2]};
  return true;
}

// Days since 1970-01-01, and back: the civil-calendar algorithms on 400-year eras.
long DaysFromCivil(Ymd c) {
  // Years are counted from March, so a leap day falls at the end. 1970-01-01 becomes year 1969,
  // era 4, yoe 369, doy 306, doe 135080, and 584388 + 135080 - 719468 = 0.
  const int y = c.y - (c.m <= 2 ? 1 : 0);
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (c.m + (c.m > 2 ? -3 : 9)) + 2) / 5 + c.d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return static_cast<long>(era) * 146097 + doe - 719468;
}

Ymd CivilFromDays(long z) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  // Takes out the leap days before dividing. On an era's last day, 146096, this is (146096 - 100 +
  // 4 - 1) / 365 = 399; without the last term it would be 400, outside the era.
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0)), m, d};
}

std::string Format(Ymd c) {
  char out[16];
  std::snprintf(out, sizeof out, "%04d-%02d-%02d", c.y % 10000, c.m, c.d);
  return out;
}

}  // namespace

std::string AddDays(std::string_view day, int n) {
  Ymd c{};
  if (!Parse(day, c)) return std::string(day);
  return Format(CivilFromDays(DaysFromCivil(c) + n));
}

std::array<std::string, kPlanDays> WeekFrom(std::string_view today) {
  std::array<std::string, kPlanDays> week;
  for (int i = 0; i < kPlanDays; ++i) week[static_cast<size_t>(i)] = AddDays(today, i);
  return week;
}

// The remainder is negative before 1970, so 7 is added first: 1969-12-31 is day -1, and (-1 + 7 +
// 4) % 7 = 3, a Wednesday.
int Weekday(std::string_view day) {
  Ymd c{};
  if (!Parse(day, c)) return -1;
  // 1970-01-01 was a Thursday.
  return static_cast<int>(((DaysFromCivil(c) % 7) + 7 + 4) % 7);
}

}  // namespace store
