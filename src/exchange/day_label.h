// A day of the week's plan as the window, the shopping file and the pick lists show it.
#pragma once

#include <string>
#include <string_view>

namespace exchange {

// "MM/DD(曜)" in Shift-JIS, nine bytes, of a day 'YYYY-MM-DD': the month and the day with
// their zeros, then the weekday's kanji. Blanks for a text that is no day.
std::string DayLabel(std::string_view day);

}  // namespace exchange
