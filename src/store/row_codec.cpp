/*
 * Carries a record between a statement's current row, a Row and a Dish. Reading goes through
 * Capture, which keeps whatever storage class it finds, and then Decode, which refuses what a Dish
 * cannot hold. Writing goes through Encode, which checks the integers and lays out the fitted
 * texts, and then BindRecord. A Row's texts lie end to end in one buffer that its cells point into
 * by offset, so refilling a whole row starts by clearing that buffer.
 */
#include "store/row_codec.h"

#include <tuple>
#include <utility>

#include "store/store_error.h"
#include "text/whole_chars.h"

namespace store {

// Indexed by kNumber to kCheck, so the order must stay that of those constants; the error messages
// take their column names from here.
const char* const kColumnNames[kColumns] = {"NUMBER", "MIZORAN", "JANRU",  "BOOK", "PAGE", "JIKAN",
                                            "CAL",    "ZAIRYOU", "HIZUKE", "MEMO", "CHECK"};
// Capture reads the rowid at 0 and column c at c + 1, so this list must keep the order of
// kColumnNames. CHECK is an SQL keyword and needs its quotes.
const std::string kSelect =
    "SELECT rowid, NUMBER, MIZORAN, JANRU, BOOK, PAGE, JIKAN, CAL, ZAIRYOU, HIZUKE, MEMO, "
    "\"CHECK\" FROM MN ";

namespace {

// Makes r the row of a record, its texts fitted to their widths as Normalize fits them
// (without a copy of the whole record: every dish written passes here).
void RowOf(int64_t rowid, const Dish& d, Row& r, std::string& fitted, bool normalized) {
  r.rowid = rowid;
  r.bytes.clear();
  // Each text ends up at its width, so the sum is the whole buffer and a reused r needs no new
  // allocation.
  r.bytes.reserve(kNameWidth + kJanruWidth + kBookWidth + kZairyouWidth + kHizukeWidth + kMemoWidth);
  const int ints[][2] = {
      {kNumber, d.number}, {kPage, d.page}, {kJikan, d.jikan}, {kCal, d.cal}, {kCheck, d.check}};
  for (const auto& [col, v] : ints) r.cells[col] = Cell{SQLITE_INTEGER, v, 0, 0, 0};
  const std::tuple<int, const std::string*, int> texts[] = {
      {kMizoran, &d.mizoran, kNameWidth},    {kJanru, &d.janru, kJanruWidth},
      {kBook, &d.book, kBookWidth},          {kZairyou, &d.zairyou, kZairyouWidth},
      {kHizuke, &d.hizuke, kHizukeWidth},    {kMemo, &d.memo, kMemoWidth}};
  for (const auto& [col, text, width] : texts) {
    // The flag alone is not enough: a text of any other length is still fitted.
    if (normalized && text->size() == static_cast<size_t>(width)) {
      r.AddBytes(col, SQLITE_BLOB, *text);
      continue;
    }
    fitted.assign(*text);
    text::FitInPlace(fitted, static_cast<size_t>(width));
    r.AddBytes(col, SQLITE_BLOB, fitted);
  }
}

}  // namespace

void CaptureColumn(sqlite3_stmt* s, int i, Row& r, int col) {
  const int type = sqlite3_column_type(s, i);
  switch (type) {
    case SQLITE_INTEGER:
      r.cells[col] = Cell{type, sqlite3_column_int64(s, i), 0, 0, 0};
      break;
    case SQLITE_FLOAT:
      r.cells[col] = Cell{type, 0, sqlite3_column_double(s, i), 0, 0};
      break;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
      const void* p = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(s, i))
                                          : sqlite3_column_blob(s, i);
      // Asked after the text or blob call, since reading a text may convert it to UTF-8 and change
      // its byte count.
      const int n = sqlite3_column_bytes(s, i);
      // SQLite gives a null pointer for a zero-length blob; it stays an empty cell of its own type
      // and does not become NULL.
      r.AddBytes(col, type,
                 p != nullptr
                     ? std::string_view(static_cast<const char*>(p), static_cast<size_t>(n))
                     : std::string_view());
      break;
    }
    default:
      r.cells[col] = Cell{type, 0, 0, 0, 0};
      break;
  }
}

void Capture(sqlite3_stmt* s, Row& r) {
  r.rowid = sqlite3_column_int64(s, 0);
  r.bytes.clear();
  for (int c = 0; c < kColumns; ++c) CaptureColumn(s, c + 1, r, c);
}

void BindCell(const SqlConnection& db, sqlite3_stmt* s, int param, const Row& r, int col,
              sqlite3_destructor_type keep) {
  const Cell& c = r.cells[col];
  // Points into r.bytes and so is not null even for an empty cell, which is therefore bound as an
  // empty text or blob, not as NULL.
  const std::string_view b = r.Bytes(col);
  int rc = SQLITE_OK;
  switch (c.type) {
    case SQLITE_INTEGER:
      rc = sqlite3_bind_int64(s, param, c.i);
      break;
    case SQLITE_FLOAT:
      rc = sqlite3_bind_double(s, param, c.d);
      break;
    case SQLITE_TEXT:
      rc = sqlite3_bind_text(s, param, b.data(), static_cast<int>(b.size()), keep);
      break;
    case SQLITE_BLOB:
      rc = sqlite3_bind_blob(s, param, b.data(), static_cast<int>(b.size()), keep);
      break;
    default:
      rc = sqlite3_bind_null(s, param);
      break;
  }
  if (rc != SQLITE_OK) db.ThrowLastError();
}

void BindRecord(const SqlConnection& db, sqlite3_stmt* s, const Row& r) {
  for (int c = 0; c < kColumns; ++c) BindCell(db, s, c + 1, r, c, SQLITE_STATIC);
}

int IntOf(const Row& r, int col, const std::string& path) {
  const Cell& c = r.cells[col];
  const std::string where = std::string(kColumnNames[col]) + "（行 " + std::to_string(r.rowid) + "）";
  if (c.type != SQLITE_INTEGER) throw StoreError(path, "整数でない値があります: " + where);
  // Checked on the 64-bit value before it is narrowed: a stored 40000 is an integer, passes the
  // test above and is refused here.
  if (!InIntRange(c.i)) {
    throw StoreError(path, "値が範囲 -32768～32767 の外です: " + where + " = " + std::to_string(c.i));
  }
  return static_cast<int>(c.i);
}

void TextOf(const Row& r, int col, std::string& out, const std::string& path) {
  const int type = r.cells[col].type;
  // TEXT is accepted beside BLOB, as another program may have written the column so; numbers and
  // NULL are refused.
  if (type != SQLITE_BLOB && type != SQLITE_TEXT) {
    throw StoreError(path, std::string("文字列でない値があります: ") + kColumnNames[col] + "（行 " +
                               std::to_string(r.rowid) + "）");
  }
  out.assign(r.Bytes(col));
}

Dish Decode(const Row& r, const std::string& path) {
  Dish d;
  d.number = IntOf(r, kNumber, path);
  TextOf(r, kMizoran, d.mizoran, path);
  TextOf(r, kJanru, d.janru, path);
  TextOf(r, kBook, d.book, path);
  d.page = IntOf(r, kPage, path);
  d.jikan = IntOf(r, kJikan, path);
  d.cal = IntOf(r, kCal, path);
  TextOf(r, kZairyou, d.zairyou, path);
  TextOf(r, kHizuke, d.hizuke, path);
  TextOf(r, kMemo, d.memo, path);
  d.check = IntOf(r, kCheck, path);
  // Last, as the stored texts may have any length until here.
  d.Normalize();
  return d;
}

void Encode(const Dish& d, int64_t rowid, Row& r, std::string& fitted, bool normalized, const std::string& path) {
  const std::pair<const char*, int> ints[] = {
      {"NUMBER", d.number}, {"PAGE", d.page}, {"JIKAN", d.jikan}, {"CAL", d.cal}, {"CHECK", d.check}};
  for (const auto& [name, v] : ints) {
    if (!InIntRange(v)) {
      throw StoreError(path, std::string("値が範囲 -32768～32767 の外です: ") + name + " = " + std::to_string(v));
    }
  }
  // Reached only when all five integers are in range, so a refused record leaves r as it was.
  RowOf(rowid, d, r, fitted, normalized);
}

Row Encode(const Dish& d, int64_t rowid, const std::string& path) {
  Row r;
  std::string fitted;
  Encode(d, rowid, r, fitted, false, path);
  return r;
}

}  // namespace store
