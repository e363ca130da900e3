/*
 * Slices the label out of the day's text, with store::Weekday both rejecting non-days and picking
 * the kanji.
 */
#include "exchange/day_label.h"

#include "store/week_days.h"
#include "text/sjis.h"

namespace exchange {

std::string DayLabel(std::string_view day) {
  static constexpr const char8_t* kWeekdays[] = {u8"日", u8"月", u8"火", u8"水", u8"木", u8"金", u8"土"};
  const int weekday = store::Weekday(day);
  // Same width as a label: 5 bytes MM/DD, 2 parentheses, 2 for the kanji.
  if (weekday < 0) return std::string(9, ' ');
  return std::string(day.substr(5, 2)) + "/" + std::string(day.substr(8, 2)) + "(" +
         text::sjis::Sj(kWeekdays[weekday]) + ")";
}

}  // namespace exchange
