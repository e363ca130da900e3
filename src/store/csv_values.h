// The items of a CSV file as people and spreadsheets write them: numbers with full-width
// digits, thousands commas and their units, dates in the forms spreadsheets save, and one
// item holding a dish's ingredients. Pure: Shift-JIS items in, dish fields out.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "store/csv.h"

namespace store::csv {

enum class Unit { kPage, kJikan, kCal };

// A page, time or calorie item: what ParseNumber takes, or the same with digits of either
// width, a thousands comma ("1,200"), and the unit after it: 頁, ページ or p for a page; 分,
// 1時間 or 1時間30分 for a time, in minutes; kcal or キロカロリー for calories. Units and digits
// are compared as the find folds texts (width, case, kana), blanks around them allowed.
NumberFault ParseAmount(std::string_view item, Unit unit, int& value);

// How a date item of five digits is read. In a file with a header a spreadsheet may have
// written a date cell as its day number (46341 for 2026-11-15) or dropped the leading zero of
// a YYMMDD (50101 for 050101); without one it stands as typed.
enum class FiveDigits { kAsTyped, kDayNumber, kYymmdd };

// The item holds n digits of either width and nothing else but blanks around them.
bool HoldsDigits(std::string_view item, size_t n);

enum class DateFault { kNone, kUnreadable, kBefore1970, kAfter2069 };

// Sets hizuke (6 bytes) from a date item. An item that fits the six bytes stands as it is, as
// the old system stored any six, a full-width digit counting one place (made half-width when
// the item would not fit otherwise). A longer one must be a date YYYY/M/D, YYYY-M-D, YYYY.M.D, YYYYMMDD or
// YYYY年M月D日, digits of either width, perhaps followed by a blank and a time of day, and a
// real day of 1970 to 2069: it becomes YYMMDD. On a fault hizuke is left alone.
DateFault ReadDate(std::string_view item, FiveDigits five, std::string& hizuke);

// The ingredients of one item that holds them all, split at 、 , ・ / ／ (and their half-width
// forms) and full-width blanks, each piece without its blanks, empty pieces dropped: the
// first six in out, and the number of pieces in all.
size_t SplitIngredients(std::string_view item, std::array<std::string_view, kIngredients>& out);

}  // namespace store::csv
