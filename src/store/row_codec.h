// A record of table MN as it is stored, and the codec between it and a Dish: the columns in
// their order, a row captured from a statement exactly as SQLite holds it, bound back, read as
// a Dish with its integers checked, and made from a Dish with its texts fitted to their widths.
#pragma once

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "store/dish.h"
#include "store/sql_connection.h"

namespace store {

// The record's columns in declared order; every SELECT of whole records gives rowid first,
// then these (kSelect).
inline constexpr int kColumns = 11;
inline constexpr int kNumber = 0, kMizoran = 1, kJanru = 2, kBook = 3, kPage = 4, kJikan = 5, kCal = 6,
                     kZairyou = 7, kHizuke = 8, kMemo = 9, kCheck = 10;
extern const char* const kColumnNames[kColumns];
// "SELECT rowid, NUMBER, ..., "CHECK" FROM MN ", for a WHERE or ORDER BY to follow.
extern const std::string kSelect;

// A row exactly as stored: each column's storage class and value, the bytes of all its texts
// and blobs in one buffer (one allocation per row, reused from fetch to fetch). Positions keep
// their key in this form: a row written by other means (a TEXT name, a blob of another length)
// must be sought by what it holds, not by the normalized record a read makes of it.
struct Cell {
  int type = SQLITE_NULL;
  int64_t i = 0;
  double d = 0;
  uint32_t offset = 0, size = 0;
};

struct Row {
  int64_t rowid = 0;
  std::array<Cell, kColumns> cells;
  std::string bytes;

  std::string_view Bytes(int col) const {
    return std::string_view(bytes).substr(cells[col].offset, cells[col].size);
  }
  void AddBytes(int col, int type, std::string_view b) {
    cells[col] = Cell{type, 0, 0, static_cast<uint32_t>(bytes.size()), static_cast<uint32_t>(b.size())};
    bytes.append(b);
  }
};

// Fills cell col of r from column i of the current row of s.
void CaptureColumn(sqlite3_stmt* s, int i, Row& r, int col);
// Fills r from the current row of s (rowid, then the record's columns).
void Capture(sqlite3_stmt* s, Row& r);

// Binds cell col of r as parameter param of s, copied (SQLITE_TRANSIENT) or not (SQLITE_STATIC:
// r must outlive the step).
void BindCell(const SqlConnection& db, sqlite3_stmt* s, int param, const Row& r, int col,
              sqlite3_destructor_type keep = SQLITE_TRANSIENT);
// Binds the eleven columns of a record as ?1 ... ?11, without copying them: r must outlive
// the step, and every use of s binds all eleven again.
void BindRecord(const SqlConnection& db, sqlite3_stmt* s, const Row& r);

// Reading a row, each failure a StoreError of the file at path that names the column and row:
// an integer column that holds no integer or one outside 16 bits, a text column that holds no
// text.
int IntOf(const Row& r, int col, const std::string& path);
void TextOf(const Row& r, int col, std::string& out, const std::string& path);
// The record of a row, normalized as Dish::Normalize leaves it.
Dish Decode(const Row& r, const std::string& path);

// The row of a record as written: integers checked, never wrapped; texts at their widths. The
// buffers are the caller's, kept from row to row so that they allocate nothing after the
// first: fitted is room for one text. With normalized, a text of its width is taken as fitted
// already (csv::FillDish made it).
void Encode(const Dish& d, int64_t rowid, Row& r, std::string& fitted, bool normalized, const std::string& path);
Row Encode(const Dish& d, int64_t rowid, const std::string& path);

}  // namespace store
