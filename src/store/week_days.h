// The days of the week's plan: 'YYYY-MM-DD' texts as the plan and the cooking history keep
// them, the seven days from today, and a day's weekday. Pure calendar arithmetic (proleptic
// Gregorian, no time zone).
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace store {

inline constexpr int kPlanDays = 7;

// The day n days after day (n may be negative). A text that is no day gives itself back.
std::string AddDays(std::string_view day, int n);
// Today and the six days after it.
std::array<std::string, kPlanDays> WeekFrom(std::string_view today);
// The weekday of a day, 0 for Sunday to 6 for Saturday; -1 for a text that is no day.
int Weekday(std::string_view day);

}  // namespace store
