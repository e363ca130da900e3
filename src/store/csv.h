// Dishes as comma-separated text: the records and items of a file, its encoding, number items,
// and the line written for a dish. Pure: no file, no table.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/dish.h"
#include "store/text_source.h"

namespace store::csv {

// Items per dish, and the places of the three number items among them (counted from 1).
inline constexpr int kItems = 14;
inline constexpr int kPageItem = 4, kJikanItem = 5, kCalItem = 6;

// An item as it stands in its record.
struct Item {
  std::string_view text;        // between its double quotes, or up to its comma
  bool doubled_quotes = false;  // text holds "" pairs, each standing for one "
  bool line_ends = false;       // text holds line ends, which stood inside its quotes
  bool unclosed = false;        // its opening quote never closes: text runs to the end
  int line = 0;                 // the line of the file it starts on, from 1
};

// The records of a CSV text, one a line, and their items, read as RFC 4180 has them and as
// the old system's files always read. A line end (CR LF, a lone LF or a lone CR) outside
// double quotes ends a record; each line, an empty one too, is a record of at least one item.
// Blanks (0x20) before an item are skipped; an unquoted item ends at a comma or a line end,
// double quotes in it being text. An item that begins with a double quote runs to the next
// double quote that is not doubled, over commas and line ends, and what stands between that
// quote and the next comma is dropped (as the old system read it). The reader holds no copy
// of the text: items are views into it, so a record of a million items costs no memory.
//
// A text too large to hold (a file of tens of thousands of dishes) is read from a TextSource
// a piece at a time: the reader holds the record being read whole, and lets go of the text
// before it, so its items are views that last until the next record.
class RecordReader {
 public:
  explicit RecordReader(std::string_view text) : t_(text), end_(text.size()) {}
  // The text of source from offset start up to offset end, read piece bytes at a time.
  RecordReader(TextSource& source, uint64_t start, uint64_t end, size_t piece);
  // Moves to the next record, passing over what is left of this one; false at the end.
  bool NextRecord();
  // The next item of the record, false when it has no more. An item with `unclosed` set is
  // the record's last, and the text's.
  bool NextItem(Item& item);
  // The line the record starts on.
  int record_line() const { return record_line_; }
  // Where the next record starts (an offset of the text), once the record's items have all
  // been read.
  uint64_t position() const { return base_ + pos_; }

 private:
  // With a source: reads on until the record at pos_ stands whole in t_, the text before it
  // let go.
  void HoldRecord();

  std::string_view t_;  // the text, or the part of it held
  TextSource* source_ = nullptr;
  std::string held_;
  size_t piece_ = 0;
  uint64_t base_ = 0;  // the offset of t_[0]
  uint64_t end_ = 0;   // the offset where the text ends
  size_t pos_ = 0;     // in t_
  int line_ = 1;
  int record_line_ = 0;
  bool in_record_ = false;
};

// What the item stands for: its text, or, when it holds doubled quotes or line ends, the text
// with each "" made one " and each line end a blank (written into buffer), as the export
// writes a line end.
std::string_view ItemValue(const Item& item, std::string& buffer);

// An item of blanks only (or empty) holds nothing.
bool IsBlankItem(const Item& item);

// A file from today's spreadsheets is UTF-8, often after a byte-order mark; Shift-JIS text
// with kana or kanji is almost never valid UTF-8. A file is read as UTF-8 when it begins with
// the mark (skip counts its bytes) or when it is valid UTF-8 throughout and holds at least one
// character beyond ASCII.
struct Encoding {
  bool utf8 = false;
  size_t skip = 0;
};
Encoding DetectEncoding(std::string_view bytes);

// What one reading of a whole source finds: its encoding, where its text ends (at the first
// 1A byte: the old system's text reads ended there, whatever an editor put after it), and
// whether anything but more end marks and line ends stands after that.
struct TextExtent {
  Encoding encoding;
  uint64_t end = 0;
  bool unread_after_end = false;
};
TextExtent MeasureText(TextSource& source, size_t piece);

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

// Appends the line of a dish with its CR LF: the 14 fields trimmed of blanks, a comma after
// each of the first 13. A text holding a comma or a double quote is written between double
// quotes, each of its double quotes doubled, so that it reads back as it was. A line end (CR or
// LF) or an end-of-file byte 1A inside a text would end the line or the file on reading: each
// is written as a blank, and the result is false, the dish not reading back as it was.
bool AppendDishLine(const Dish& d, std::string& out);

}  // namespace store::csv
