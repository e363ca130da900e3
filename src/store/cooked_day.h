// The rule for what counts as a date a dish was cooked on: HIZUKE holds YYMMDD, and only a
// calendar date in it is one. Pure, so the list order, the history and the migration of an
// old file all judge a date alike.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace store {

// The date in a HIZUKE field as the number YYYYMMDD, or 0 when the field holds no date:
// anything but six digits of a month 01-12 and a day that month has. Years 70-99 are
// 1970-1999, 00-69 are 2000-2069. A field longer than six bytes is judged by its first six,
// as the dish record reads it.
int DayNumber(std::string_view hizuke);

// The same date as the history stores it, 'YYYY-MM-DD'; nullopt for no date.
std::optional<std::string> CookedDay(std::string_view hizuke);

// A history day 'YYYY-MM-DD' back as the six bytes of HIZUKE ("YYMMDD").
std::string HizukeOf(std::string_view day);

}  // namespace store
