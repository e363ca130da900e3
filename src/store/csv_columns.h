// Which field of a dish each item of a CSV line holds: the 14 columns of the old system's
// files in their fixed order, or the columns a spreadsheet's header row names, in any order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace store::csv {

enum class Column : uint8_t {
  kNone,      // left out
  kUnnamed,   // left out, its header item blank
  kName,
  kJanru,
  kBook,
  kPage,
  kJikan,
  kCal,
  kHizuke,
  kZairyou1,  // ... kZairyou1 + 5 is ingredient 6
  kMemo = kZairyou1 + 6,
  kZairyouList,  // one item holding all the ingredients
};
inline constexpr size_t kColumnKinds = static_cast<size_t>(Column::kZairyouList) + 1;

// The columns of a file without a header: name, genre, book, page, time, calories, date,
// ingredients 1 to 6, memo.
std::vector<Column> FixedColumns();

// The column a header item (Shift-JIS) names, kNone for a name of no column. Names compare
// as the find folds texts: blanks around them, width, case and kana do not count.
Column ColumnNamed(std::string_view name);

// The columns of the first line of a file, told one item at a time.
class HeaderColumns {
 public:
  // The next item; shown is its text as a message may show it (Shift-JIS).
  void Add(std::string_view name, std::string shown);
  // The next item, blank: a column without a name. Kept as a count until a name follows, so
  // a line of a million commas, which is no header, costs nothing.
  void AddBlank() { ++blanks_; }
  // The line is a header when at least two of its items name columns.
  bool is_header() const { return named_ >= 2; }
  // Once every item is told: a column for each item. A field named twice is taken from its
  // first column, and the one 材料 column only when no column of a numbered 材料 is there.
  std::vector<Column> Columns();
  // Once Columns has run: the columns left out that have a name, each with its index, in
  // their order.
  using Named = std::pair<size_t, std::string>;
  const std::vector<Named>& unused() const { return unused_; }

 private:
  std::vector<Column> columns_;
  size_t blanks_ = 0;  // blank items told since the last with a name
  std::array<bool, kColumnKinds> taken_{};
  size_t named_ = 0;
  std::vector<Named> unused_;
  Named list_;  // the 材料 column, while it may be left out
};

// How a message names a column of a spreadsheet, by its letters: 0 is "A", 26 "AA".
std::string ColumnLetters(size_t index);

}  // namespace store::csv
