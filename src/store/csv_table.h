// CSV import into the dish table and export from it: the table work of the CSV commands,
// without the screen. Files are read and written by the callers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/dish_table.h"
#include "store/files.h"

namespace store {

struct CsvImport {
  // Not ok when nothing was imported because of a fault of the file; the message (Shift-JIS,
  // short enough for row 24 after "[RET:確認] ") names the dish by its place in the file and
  // the line it came from.
  Status status = Status::Ok();
  int dishes = 0;  // dishes added
  // The file went on after its end-of-file byte 1A with more than line ends: that part was
  // not read.
  bool unread_after_end = false;
  // The genres, books and ingredients of the dishes added, as the dishes hold them (padded to
  // their widths), each once, in the order they first appear; blank ones never.
  std::vector<std::string> janru, book, zairyou;
  // The columns of the file's header that were left out (Shift-JIS), by the names the header
  // gives them, or by their letters ("K") for a column without a name that held something.
  std::vector<std::string> unused_columns;
  int cut_ingredients = 0;  // dishes whose one 材料 item held more than six: the rest left out
};

// What the CSV import reads of its file at a time.
inline constexpr size_t kImportPiece = 64u << 10;

// Adds the dishes of a CSV file's bytes, one a record as csv::RecordReader reads them, up to
// the first 1A byte, in Shift-JIS or, when csv::DetectEncoding says so, in UTF-8 converted to
// Shift-JIS. When the first line holds at least two column names (csv::HeaderColumns) it is a
// header: the columns are taken by their names, the others left out. Without one, a line holds
// the 14 items of the old system's files in their order. A line of fewer items leaves the
// rest blank; lines of blank items only (or, with a header, of blank items in the columns
// taken) are skipped. Numbers, dates and a 材料 item are read as csv_values.h says; with a
// header a five-digit date is a day number unless a date of the file is six digits. The
// dishes are numbered one after another after the highest NUMBER of the table (in file
// order), take the CHECK of that highest dish (0 when the table is empty), and their valid
// dates go into the cooking history. All of them go in in one transaction, or none: a line
// of more items than the columns, a quote that never closes, a number or date that cannot
// be read, a character Shift-JIS has no code for, a dish past dish_limit dishes in the table,
// or a dish number past 32767 refuses the whole file. The text is read twice, a piece at a
// time, and memory stays that of a piece, the longest line, one dish and the lists of names:
// a large file is never held whole.
CsvImport ImportCsv(DishTable& table, TextSource& source, int dish_limit, size_t piece = kImportPiece);
// The same of bytes in memory, and of a file (one that could not be opened, or cannot be read
// to its end, is refused with its message).
CsvImport ImportCsv(DishTable& table, std::string_view bytes, int dish_limit, size_t piece = kImportPiece);
CsvImport ImportCsv(DishTable& table, FileSource& file, int dish_limit);

struct CsvExport {
  std::string content;  // the file's bytes; empty when they went to a writer
  int dishes = 0;       // dishes written
  int unfaithful = 0;   // dishes with a text that will not read back as it was (csv::AppendDishLine)
};

// The CSV file of the dishes with these numbers, in this order, each the first record of its
// number as the index "Normal" finds it; a number no record has is skipped.
CsvExport ExportCsv(DishTable& table, const std::vector<int>& numbers);
// The same given to write in pieces of some tens of kilobytes, as ReplaceFile takes them, so
// the file is never held whole; the walk stops when write says false.
CsvExport ExportCsv(DishTable& table, const std::vector<int>& numbers, const PieceWriter& write);

}  // namespace store
