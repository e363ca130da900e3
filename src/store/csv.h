// Dishes as comma-separated text: the items of a line as comma-separated item input reads
// them, the dish made of 14 items, and the line written for a dish. Pure: no file, no table.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/dish.h"

namespace store::csv {

// Items per dish, and the places of the three number items among them (counted from 1).
inline constexpr int kItems = 14;
inline constexpr int kPageItem = 4, kJikanItem = 5, kCalItem = 6;

// Appends the items of one line. Blanks (0x20) before an item are skipped; an item ends at a
// comma or at the end of the line. An item that begins with a double quote runs to the next
// double quote (commas included, quotes not; to the end of the line when none follows), and
// what stands between that quote and the next comma is dropped. A comma at the end of the line
// is followed by an empty item; a line of blanks or nothing gives no item. The items are views
// into the line.
void SplitItems(std::string_view line, std::vector<std::string_view>& items);

enum class NumberFault { kNone, kNotDecimal, kOutOfRange };

// A number item: blanks around it, an optional sign, decimal digits with an optional fraction
// ("12", "-3", "+4.5", ".5"); empty or blank is 0. The value is rounded to an integer, a half
// to the even one, and must then lie within -32768 ... 32767.
NumberFault ParseNumber(std::string_view item, int& value);

// The first number item at fault, if any (item 0 when none).
struct ItemFault {
  int item = 0;
  NumberFault fault = NumberFault::kNone;
};

// Sets the texts and numbers of d from up to 14 items, missing ones taken as empty: texts cut
// or blank-padded to their widths, numbers as ParseNumber reads them. NUMBER and CHECK are left
// alone. On a fault d is only partly set.
ItemFault FillDish(std::span<const std::string_view> items, Dish& d);

// Appends the line of a dish with its CR LF: the 14 fields trimmed of blanks, a comma after
// each of the first 13. A text holding a comma, or beginning with a double quote, is written
// between double quotes, so that it stays one item. Returns false when some text of the dish
// will not read back as it was: one that holds both a comma and a double quote (written
// unquoted, as is), one that begins with a double quote (a double quote ends a quoted item, so
// it reads back short), one that holds a line feed or a carriage return (either ends the line).
bool AppendDishLine(const Dish& d, std::string& out);

}  // namespace store::csv
