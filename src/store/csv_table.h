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
  // Not ok when nothing was imported because of a fault of the file; the message (Shift-JIS)
  // names the dish by its place in the file and the item.
  Status status = Status::Ok();
  int dishes = 0;  // dishes added
  // The file went on after its end-of-file byte 1A with more than line ends: that part was
  // not read.
  bool unread_after_end = false;
};

// Adds the dishes of a CSV file's bytes: its lines as SplitDosLines splits them, up to the
// first 1A byte, in Shift-JIS or, when csv::DetectEncoding says so, in UTF-8 converted to
// Shift-JIS. A dish is 14 items, line ends being no boundary; lines whose items are all blank
// are skipped, and a file that ends inside a dish gives that dish with its missing items
// empty. The dishes are numbered one after another after the highest NUMBER of the table (in
// file order) and take the CHECK of that highest dish (0 when the table is empty). All of them
// go in in one transaction, or none: a number item that is not decimal or out of range, a
// character Shift-JIS has no code for, a dish past dish_limit dishes in the table, or a dish
// number past 32767 refuses the whole file. Beyond the file's bytes, memory stays that of one
// dish.
CsvImport ImportCsv(DishTable& table, std::string_view bytes, int dish_limit);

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
