// Dishes as comma-separated text: the items of a line as comma-separated item input reads
// them, the file's encoding, the dish made of 14 items, and the line written for a dish. Pure:
// no file, no table.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/dish.h"

namespace store::csv {

// Items per dish, and the places of the three number items among them (counted from 1).
inline constexpr int kItems = 14;
inline constexpr int kPageItem = 4, kJikanItem = 5, kCalItem = 6;

// An item as it stands in its line.
struct Item {
  std::string_view text;        // between its double quotes, or up to its comma
  bool doubled_quotes = false;  // text holds "" pairs, each standing for one "
};

// Reads the item of a line that starts at pos. Blanks (0x20) before it are skipped; it ends at
// a comma or at the end of the line. An item that begins with a double quote runs to the next
// double quote that is not doubled (commas included, quotes not; to the end of the line when
// none follows), and what stands between that quote and the next comma is dropped. Returns
// where the next item starts, past the comma (a comma at the end of the line is followed by an
// empty item), or npos when this item was the last of the line.
size_t ReadItem(std::string_view line, size_t pos, Item& item);

// What the item stands for: its text, or, when it holds doubled quotes, the text with each
// "" made one " (written into buffer).
std::string_view ItemValue(const Item& item, std::string& buffer);

// A line whose items are all blank or empty, or that has none (a line of blanks or nothing),
// holds nothing of a dish.
bool AllItemsBlank(std::string_view line);

// A file from today's spreadsheets is UTF-8, often after a byte-order mark; Shift-JIS text
// with kana or kanji is almost never valid UTF-8. A file is read as UTF-8 when it begins with
// the mark (skip counts its bytes) or when it is valid UTF-8 throughout and holds at least one
// character beyond ASCII.
struct Encoding {
  bool utf8 = false;
  size_t skip = 0;
};
Encoding DetectEncoding(std::string_view bytes);

// A character of a UTF-8 text that Shift-JIS cannot hold: its code point, or, for bytes that
// are no UTF-8 at all, the first of them.
struct Unconvertible {
  bool malformed = false;
  uint32_t code = 0;
};
// Appends the Shift-JIS form of a UTF-8 text to out; false at the first character that has
// none, told in bad (out then holds the part before it).
bool Utf8ToSjis(std::string_view utf8, std::string& out, Unconvertible& bad);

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
// each of the first 13. A text holding a comma or a double quote is written between double
// quotes, each of its double quotes doubled, so that it reads back as it was. A line end (CR or
// LF) or an end-of-file byte 1A inside a text would end the line or the file on reading: each
// is written as a blank, and the result is false, the dish not reading back as it was.
bool AppendDishLine(const Dish& d, std::string& out);

}  // namespace store::csv
