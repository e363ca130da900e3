#include "store/dish_table.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "store/fd.h"
#include "store/schema.h"
#include "store/sqlite_handle.h"
#include "store/table_sql.h"
#include "text/whole_chars.h"

namespace store {
namespace {

constexpr uint32_t kApplicationId = 1112429395;  // "BNSS"
// How long a statement waits for another program's lock on the file before it fails.
constexpr int kBusyTimeoutMs = 5000;
// Rows fetched per seek. Moves inside a batch cost no query; the batch is dropped whenever a
// change could have made it stale.
constexpr int kBatchRows = 256;
// The page cache while browsing, in KiB: moves and reads touch a few pages at a time, and a page
// that fell out is read again from the system's file cache; more would only keep the whole
// file in memory.
constexpr int kCacheKib = 512;
// For the inserts of a transaction (an import), whose names land all over "Mindex": a cache
// that holds a whole table of ten thousand dishes (about 4.5 MB) reads and writes each page
// once.
constexpr int kWholeTableCacheKib = 16384;

constexpr const char* kSchema = R"sql(
BEGIN IMMEDIATE;
PRAGMA application_id = 1112429395;
CREATE TABLE MN (
  NUMBER  INTEGER NOT NULL,
  MIZORAN BLOB    NOT NULL,
  JANRU   BLOB    NOT NULL,
  BOOK    BLOB    NOT NULL,
  PAGE    INTEGER NOT NULL,
  JIKAN   INTEGER NOT NULL,
  CAL     INTEGER NOT NULL,
  ZAIRYOU BLOB    NOT NULL,
  HIZUKE  BLOB    NOT NULL,
  MEMO    BLOB    NOT NULL,
  "CHECK" INTEGER NOT NULL
);
CREATE INDEX Normal ON MN(NUMBER);
CREATE INDEX Mindex ON MN(MIZORAN, JANRU, BOOK, PAGE);
)sql";

const char* const kNotDishDatabase = "献立データベースではありません";

// The record's columns in declared order; every SELECT gives rowid first, then these.
constexpr int kColumns = 11;
constexpr int kNumber = 0, kMizoran = 1, kJanru = 2, kBook = 3, kPage = 4, kJikan = 5, kCal = 6,
              kZairyou = 7, kHizuke = 8, kMemo = 9, kCheck = 10;
const char* const kColumnNames[kColumns] = {"NUMBER", "MIZORAN", "JANRU",  "BOOK", "PAGE", "JIKAN",
                                            "CAL",    "ZAIRYOU", "HIZUKE", "MEMO", "CHECK"};
const std::string kSelect =
    "SELECT rowid, NUMBER, MIZORAN, JANRU, BOOK, PAGE, JIKAN, CAL, ZAIRYOU, HIZUKE, MEMO, "
    "\"CHECK\" FROM MN ";

// An index: its name, its key columns (rowid follows as the last key), and its ORDER BY.
struct IndexDef {
  const char* name;
  std::vector<int> key;
  const char* order;  // ascending key
  const char* order_desc;
  const char* after;  // row-value "key > bound", bound as ?1 ...
};
const IndexDef kIndexes[2] = {
    {"Normal", {kNumber}, "NUMBER, rowid", "NUMBER DESC, rowid DESC", "(NUMBER, rowid) > (?1, ?2)"},
    {"Mindex",
     {kMizoran, kJanru, kBook, kPage},
     "MIZORAN, JANRU, BOOK, PAGE, rowid",
     "MIZORAN DESC, JANRU DESC, BOOK DESC, PAGE DESC, rowid DESC",
     "(MIZORAN, JANRU, BOOK, PAGE, rowid) > (?1, ?2, ?3, ?4, ?5)"},
};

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
  bool SameValue(const Row& other, int col) const {
    const Cell &a = cells[col], &b = other.cells[col];
    return a.type == b.type && a.i == b.i && a.d == b.d && Bytes(col) == other.Bytes(col);
  }
  void AddBytes(int col, int type, std::string_view b) {
    cells[col] =
        Cell{type, 0, 0, static_cast<uint32_t>(bytes.size()), static_cast<uint32_t>(b.size())};
    bytes.append(b);
  }
};

// Fills cell col of r from column i of the current row of s.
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
      const int n = sqlite3_column_bytes(s, i);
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

// Fills r from the current row of s (rowid, then the record's columns).
void Capture(sqlite3_stmt* s, Row& r) {
  r.rowid = sqlite3_column_int64(s, 0);
  r.bytes.clear();
  for (int c = 0; c < kColumns; ++c) CaptureColumn(s, c + 1, r, c);
}

// Makes r the row of a record, its texts fitted to their widths as Normalize fits them
// (without a copy of the whole record: every dish written passes here). fitted is room for one
// text; r and fitted kept from row to row allocate nothing after the first. With normalized,
// a text of its width is taken as fitted already.
void RowOf(int64_t rowid, const Dish& d, Row& r, std::string& fitted, bool normalized) {
  r.rowid = rowid;
  r.bytes.clear();
  r.bytes.reserve(kNameWidth + kJanruWidth + kBookWidth + kZairyouWidth + kHizukeWidth + kMemoWidth);
  const int ints[][2] = {
      {kNumber, d.number}, {kPage, d.page}, {kJikan, d.jikan}, {kCal, d.cal}, {kCheck, d.check}};
  for (const auto& [col, v] : ints) r.cells[col] = Cell{SQLITE_INTEGER, v, 0, 0, 0};
  const std::tuple<int, const std::string*, int> texts[] = {
      {kMizoran, &d.mizoran, kNameWidth},    {kJanru, &d.janru, kJanruWidth},
      {kBook, &d.book, kBookWidth},          {kZairyou, &d.zairyou, kZairyouWidth},
      {kHizuke, &d.hizuke, kHizukeWidth},    {kMemo, &d.memo, kMemoWidth}};
  for (const auto& [col, text, width] : texts) {
    if (normalized && text->size() == static_cast<size_t>(width)) {
      r.AddBytes(col, SQLITE_BLOB, *text);
      continue;
    }
    fitted.assign(*text);
    text::FitInPlace(fitted, static_cast<size_t>(width));
    r.AddBytes(col, SQLITE_BLOB, fitted);
  }
}

std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// This SQLite takes a name beginning "file:" as a URI whose query can pick the mode or the
// VFS; the user's file name must stay a plain file name.
std::string SqliteName(const std::string& path) {
  return path.rfind("file:", 0) == 0 ? "./" + path : path;
}

// Judges the file by its first 100 bytes, read without SQLite, so that a file of another kind
// or another program's database is never locked, recovered or journalled by us.
void CheckHeader(const std::string& path) {
  // O_NONBLOCK: a FIFO of that name must not hold the start-up waiting for a writer.
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) throw StoreError(path, Errno("ファイルを開けません"));
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) throw StoreError(path, Errno("ファイルを読めません"));
  if (!S_ISREG(st.st_mode)) throw StoreError(path, std::string(kNotDishDatabase) + "（通常のファイルではありません）");
  unsigned char header[100];
  size_t got = 0;
  while (got < sizeof header) {
    const ssize_t n = ::read(fd.get(), header + got, sizeof header - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw StoreError(path, Errno("ファイルを読めません"));
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  if (got < sizeof header || std::memcmp(header, "SQLite format 3", 16) != 0) {
    throw StoreError(path, kNotDishDatabase);
  }
  const uint32_t id = uint32_t{header[68]} << 24 | uint32_t{header[69]} << 16 |
                      uint32_t{header[70]} << 8 | uint32_t{header[71]};
  if (id != kApplicationId) {
    throw StoreError(path, std::string(kNotDishDatabase) + "（別のプログラムのデータベースです）");
  }
}

// Before SQLite's first use: its allocator keeps no statistics, which would take a global
// lock at every allocation of an import or a table walk. A call after SQLite is in use (a
// test's own connection came first) is refused by SQLite and changes nothing.
void ConfigureSqliteOnce() {
  static const bool configured = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return true;
  }();
  (void)configured;
}

SqliteDb OpenConnection(const std::string& path) {
  ConfigureSqliteOnce();
  sqlite3* raw = nullptr;
  // NOMUTEX: the program runs on one thread, and every call on the connection would otherwise
  // take and give back its lock; a table walk or an import makes millions of them.
  const int rc = sqlite3_open_v2(SqliteName(path).c_str(), &raw,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  SqliteDb db(raw);
  if (rc != SQLITE_OK) {
    throw StoreError(path, std::string("ファイルを開けません: ") +
                               (raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
  }
  // Another program (the sqlite3 shell, a backup) may hold the file a moment; wait for it.
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  return db;
}

}  // namespace

void DishTable::CheckFile(const std::string& path) { CheckHeader(path); }

struct DishTable::Impl : SqlConnection {
  std::string path;
  std::string index_name;
  int index = 0;
  SqliteDb db;  // declared before the statements, so it is closed after them
  struct IndexStatements {
    SqliteStmt first, after, last;
  };
  std::array<IndexStatements, 2> moves;
  SqliteStmt find_number, count, insert, update, remove, begin, commit, rollback;
  // What UpdateRow and DeleteRow check, and the highest number InsertNext continues from.
  SqliteStmt row_key, highest;
  // The walk of ForEachNumber: the numbers alone come from the index "Normal" without
  // touching the table.
  SqliteStmt walk_numbers;
  // The walk of ForEachInFileOrder, in rowid order: no index, no ORDER BY.
  SqliteStmt walk_file_order;

  // rows[pos] is the record at the position; no rows is at end. The rows after pos followed it
  // in the current index when they were fetched, and `complete` says the table had none after
  // rows.back(). After Delete the record stays as the position's key with `deleted` set, so
  // the next move continues right after it.
  std::vector<Row> rows;
  size_t pos = 0;
  bool complete = false;
  bool deleted = false;
  bool in_transaction = false;
  // The cache has grown for the inserts of the open transaction (WritingCache).
  bool writing_cache = false;
  // The row Insert binds, and its room for a text: kept, so an import allocates none per dish.
  Row insert_row;
  std::string insert_text;

  explicit Impl(const std::string& p) : path(p), index_name(kIndexes[0].name) {
    db = OpenConnection(path);
    CheckHeader(path);
    {
      SqliteStmt has_table =
          Prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'MN'");
      StatementUse use(has_table);
      if (!Step(use) || sqlite3_column_int(use.get(), 0) == 0) {
        throw StoreError(path, std::string(kNotDishDatabase) + "（表 MN がありません）");
      }
    }
    SetCacheKib(kCacheKib);
    // The temporary tables of a renumbering (a row per dish, or per day of the history) get
    // no more: what they hold beyond it goes to their file.
    Run(Prepare("PRAGMA temp.cache_size = -" + std::to_string(kCacheKib)));
    try {
      for (int k = 0; k < 2; ++k) {
        const IndexDef& def = kIndexes[k];
        const std::string limit = " LIMIT ?" + std::to_string(def.key.size() + 2);
        moves[k].first = Prepare(kSelect + "ORDER BY " + def.order + " LIMIT ?1");
        moves[k].after = Prepare(kSelect + "WHERE " + def.after + " ORDER BY " + def.order + limit);
        moves[k].last = Prepare(kSelect + "ORDER BY " + def.order_desc + " LIMIT 1");
      }
      find_number = Prepare(kSelect + "WHERE NUMBER = ?1 ORDER BY rowid LIMIT 1");
      count = Prepare("SELECT count(*) FROM MN");
      walk_numbers = Prepare("SELECT rowid, NUMBER FROM MN ORDER BY NUMBER, rowid");
      walk_file_order = Prepare("SELECT rowid, NUMBER, MIZORAN, JANRU, BOOK, ZAIRYOU, HIZUKE, MEMO FROM MN");
      insert = Prepare(
          "INSERT INTO MN (NUMBER, MIZORAN, JANRU, BOOK, PAGE, JIKAN, CAL, ZAIRYOU, HIZUKE, MEMO, "
          "\"CHECK\") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
      update = Prepare(
          "UPDATE MN SET NUMBER = ?1, MIZORAN = ?2, JANRU = ?3, BOOK = ?4, PAGE = ?5, JIKAN = ?6, "
          "CAL = ?7, ZAIRYOU = ?8, HIZUKE = ?9, MEMO = ?10, \"CHECK\" = ?11 WHERE rowid = ?12");
      remove = Prepare("DELETE FROM MN WHERE rowid = ?1");
      row_key = Prepare("SELECT NUMBER, MIZORAN FROM MN WHERE rowid = ?1");
      highest = Prepare("SELECT rowid, NUMBER FROM MN ORDER BY NUMBER DESC, rowid DESC LIMIT 1");
      begin = Prepare("BEGIN IMMEDIATE");
      commit = Prepare("COMMIT");
      rollback = Prepare("ROLLBACK");
    } catch (const StoreError& e) {
      // A table MN without our columns (a WITHOUT ROWID table, say) is not ours either.
      throw StoreError(path, std::string(kNotDishDatabase) + ": " + e.reason());
    }
    // Only a file found to be ours is written.
    BringForward(db.get(), path);
  }

  // What went wrong, said so that the user can act: the SQLite text alone ("attempt to write a
  // readonly database" for a file deleted under the program) points the wrong way.
  [[noreturn]] void Fail() const {
    const int code = sqlite3_extended_errcode(db.get());
    const char* what = nullptr;
    if (code == SQLITE_READONLY_DBMOVED) {
      what = "データベースのファイルが削除されたか移動されました";
    } else {
      switch (code & 0xFF) {
        case SQLITE_FULL:
          what = "ディスクの空きがありません";
          break;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
          what = "データベースのファイルに書き込めません";
          break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
          what = "ほかのプログラムがデータベースを使用中です";
          break;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
          what = "データベースのファイルが壊れています";
          break;
        case SQLITE_IOERR:
          what = "データベースのファイルを読み書きできません";
          break;
        default:
          what = "データベースの操作に失敗しました";
          break;
      }
    }
    const std::string reason = std::string(what) + ": " + sqlite3_errmsg(db.get());
    if ((code & 0xFF) == SQLITE_BUSY || (code & 0xFF) == SQLITE_LOCKED) throw StoreBusy(path, reason);
    throw StoreError(path, reason);
  }
  void Check(int rc) const {
    if (rc != SQLITE_OK) Fail();
  }

  sqlite3* connection() const override { return db.get(); }
  [[noreturn]] void ThrowLastError() const override { Fail(); }
  SqliteStmt Prepare(const std::string& sql) { return PrepareSql(*this, sql.c_str(), true); }
  // True on a row, false when done.
  bool Step(const StatementUse& use) const { return StepSql(*this, use); }

  void Bind(sqlite3_stmt* s, int param, const Row& r, int col,
            sqlite3_destructor_type keep = SQLITE_TRANSIENT) const {
    const Cell& c = r.cells[col];
    const std::string_view b = r.Bytes(col);
    switch (c.type) {
      case SQLITE_INTEGER:
        return Check(sqlite3_bind_int64(s, param, c.i));
      case SQLITE_FLOAT:
        return Check(sqlite3_bind_double(s, param, c.d));
      case SQLITE_TEXT:
        return Check(
            sqlite3_bind_text(s, param, b.data(), static_cast<int>(b.size()), keep));
      case SQLITE_BLOB:
        return Check(
            sqlite3_bind_blob(s, param, b.data(), static_cast<int>(b.size()), keep));
      default:
        return Check(sqlite3_bind_null(s, param));
    }
  }

  // Binds the eleven columns of a record as ?1 ... ?11, without copying them: r must outlive
  // the step, and every use of s binds all eleven again.
  void BindRecord(sqlite3_stmt* s, const Row& r) const {
    for (int c = 0; c < kColumns; ++c) Bind(s, c + 1, r, c, SQLITE_STATIC);
  }

  // Replaces the rows with those of the query and puts the position on the first (at end when
  // none). The Row buffers are reused, so a walk allocates nothing once the first batch is in.
  void Fetch(const StatementUse& use, size_t asked) {
    size_t n = 0;
    while (Step(use)) {
      if (n == rows.size()) rows.emplace_back();
      Capture(use.get(), rows[n++]);
    }
    rows.resize(n);
    pos = 0;
    complete = n < asked;
    deleted = false;
  }

  void ClearPosition() {
    rows.clear();
    pos = 0;
    complete = false;
    deleted = false;
  }
  // Forgets the fetched rows after the position, keeping the position itself.
  void DropAhead() {
    if (rows.empty()) return;
    if (pos != 0) std::swap(rows[0], rows[pos]);
    rows.resize(1);
    pos = 0;
    complete = false;
  }

  void MoveNext() {
    if (rows.empty()) return;
    if (pos + 1 < rows.size()) {
      ++pos;
      deleted = false;
      return;
    }
    if (complete) return ClearPosition();
    const IndexDef& def = kIndexes[index];
    StatementUse use(moves[index].after);
    // Bound with copies, so the fetch may overwrite the row the key came from.
    int param = 1;
    for (int c : def.key) Bind(use.get(), param++, rows[pos], c);
    Check(sqlite3_bind_int64(use.get(), param++, rows[pos].rowid));
    Check(sqlite3_bind_int(use.get(), param, kBatchRows));
    Fetch(use, kBatchRows);
  }

  int Int(const Row& r, int col) const {
    const Cell& c = r.cells[col];
    const std::string where =
        std::string(kColumnNames[col]) + "（行 " + std::to_string(r.rowid) + "）";
    if (c.type != SQLITE_INTEGER) throw StoreError(path, "整数でない値があります: " + where);
    if (!InIntRange(c.i)) {
      throw StoreError(path,
                       "値が範囲 -32768～32767 の外です: " + where + " = " + std::to_string(c.i));
    }
    return static_cast<int>(c.i);
  }
  void Text(const Row& r, int col, std::string& out) const {
    const int type = r.cells[col].type;
    if (type != SQLITE_BLOB && type != SQLITE_TEXT) {
      throw StoreError(path, std::string("文字列でない値があります: ") + kColumnNames[col] +
                                 "（行 " + std::to_string(r.rowid) + "）");
    }
    out.assign(r.Bytes(col));
  }
  Dish Decode(const Row& r) const {
    Dish d;
    d.number = Int(r, kNumber);
    Text(r, kMizoran, d.mizoran);
    Text(r, kJanru, d.janru);
    Text(r, kBook, d.book);
    d.page = Int(r, kPage);
    d.jikan = Int(r, kJikan);
    d.cal = Int(r, kCal);
    Text(r, kZairyou, d.zairyou);
    Text(r, kHizuke, d.hizuke);
    Text(r, kMemo, d.memo);
    d.check = Int(r, kCheck);
    d.Normalize();
    return d;
  }

  // The record as written: integers checked, never wrapped; texts at their widths.
  Row Encode(const Dish& d, int64_t rowid) const {
    Row r;
    std::string fitted;
    Encode(d, rowid, r, fitted, false);
    return r;
  }
  // The same into buffers kept by the caller (RowOf).
  void Encode(const Dish& d, int64_t rowid, Row& r, std::string& fitted, bool normalized) const {
    const std::pair<const char*, int> ints[] = {{"NUMBER", d.number},
                                                {"PAGE", d.page},
                                                {"JIKAN", d.jikan},
                                                {"CAL", d.cal},
                                                {"CHECK", d.check}};
    for (const auto& [name, v] : ints) {
      if (!InIntRange(v)) {
        throw StoreError(path, std::string("値が範囲 -32768～32767 の外です: ") + name + " = " +
                                   std::to_string(v));
      }
    }
    RowOf(rowid, d, r, fitted, normalized);
  }

  const Row& Existing(const char* what) const {
    if (rows.empty() || deleted) throw StoreError(path, std::string(what) + "レコードがありません");
    return rows[pos];
  }

  // A setting of this connection only; nothing is written to the file. The pragma takes
  // effect when it is prepared, so it is prepared anew each time.
  void SetCacheKib(int kib) { Run(Prepare("PRAGMA cache_size = -" + std::to_string(kib))); }

  void Run(const SqliteStmt& stmt) const {
    StatementUse use(stmt);
    Step(use);
  }

  // Inserts in a transaction (an import of thousands of dishes) change pages all over the
  // index "Mindex" until the commit. The browsing cache would write dirty pages to the file
  // before it (syncing the journal first) to make room, and read them back for the next insert
  // that lands on them; a cache that holds the whole table writes each page once, at the
  // commit. Only the pages used are allocated, so a transaction of a few inserts costs no more.
  // A setting of the connection: what reaches the disk, and when, is as before.
  void WritingCache() {
    if (!in_transaction || writing_cache) return;
    SetCacheKib(kWholeTableCacheKib);
    writing_cache = true;
  }
  // DishTable::Insert and InsertNormalized.
  void Insert(const Dish& d, bool normalized);
  // Whether row read.rowid still holds the number and name of the read, compared as Read
  // gives them: a name another tool stored as TEXT or unpadded still matches what was shown.
  bool StillHolds(const DishRow& read) const;
  // The NUMBER of the last record in "Normal" order, as Read gives it; 0 for an empty table.
  int Highest() const;
  // Back to the browsing cache when the transaction has ended; a failure here loses nothing.
  void BrowsingCache() {
    if (!writing_cache) return;
    writing_cache = false;
    try {
      SetCacheKib(kCacheKib);
    } catch (...) {  // also called from the rollback of a destructor
    }
  }
};

void DishTable::Create(const std::string& path) {
  {
    // O_EXCL: an existing file of that name is never taken over, not even one made a moment ago.
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd.get() < 0) {
      if (errno == EEXIST) throw StoreError(path, "同じ名前のファイルがすでにあります");
      throw StoreError(path, Errno("ファイルを作れません"));
    }
  }
  try {
    SqliteDb db = OpenConnection(path);
    char* message = nullptr;
    const std::string schema = std::string(kSchema) + SideTablesSql() + "COMMIT;\n";
    if (sqlite3_exec(db.get(), schema.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
      const std::string reason =
          std::string("データベースを作れません: ") + (message != nullptr ? message : "");
      sqlite3_free(message);
      throw StoreError(path, reason);
    }
  } catch (...) {
    // The file is ours and half made; the connection is closed, so the transaction is undone.
    ::unlink(path.c_str());
    throw;
  }
}

DishTable::DishTable(const std::string& path) : impl_(std::make_unique<Impl>(path)) {}
DishTable::~DishTable() = default;

const std::string& DishTable::path() const { return impl_->path; }
sqlite3* DishTable::connection() const { return impl_->db.get(); }
void DishTable::ThrowLastError() const { impl_->Fail(); }
const std::string& DishTable::CurrentIndexName() const { return impl_->index_name; }

void DishTable::SetIndex(std::string_view name) {
  for (int k = 0; k < 2; ++k) {
    if (name == kIndexes[k].name) {
      impl_->index = k;
      impl_->index_name = kIndexes[k].name;
      impl_->ClearPosition();
      return;
    }
  }
  throw StoreError(impl_->path, "索引がありません: " + std::string(name));
}

void DishTable::MoveFirst() {
  StatementUse use(impl_->moves[impl_->index].first);
  impl_->Check(sqlite3_bind_int(use.get(), 1, kBatchRows));
  impl_->Fetch(use, kBatchRows);
}

// The last record and FindByNumber fetch one row and leave `complete` false: the next move
// seeks, and so sees a record inserted after it meanwhile.
void DishTable::MoveLast() {
  StatementUse use(impl_->moves[impl_->index].last);
  impl_->Fetch(use, 1);
}

void DishTable::MoveNext() { impl_->MoveNext(); }

bool DishTable::AtEnd() const { return impl_->rows.empty(); }

void DishTable::FindByNumber(int n) {
  if (impl_->index != 0) SetIndex(kIndexes[0].name);
  StatementUse use(impl_->find_number);
  impl_->Check(sqlite3_bind_int64(use.get(), 1, n));
  impl_->Fetch(use, 1);
}

Dish DishTable::Read() const { return impl_->Decode(impl_->Existing("読む")); }

DishRow DishTable::ReadRow() const {
  const Row& r = impl_->Existing("読む");
  return DishRow{r.rowid, impl_->Decode(r)};
}

void DishTable::Insert(const Dish& d) { impl_->Insert(d, false); }
void DishTable::InsertNormalized(const Dish& d) { impl_->Insert(d, true); }

void DishTable::Impl::Insert(const Dish& d, bool normalized) {
  Row& row = insert_row;
  Encode(d, 0, row, insert_text, normalized);
  WritingCache();
  StatementUse use(insert);
  BindRecord(use.get(), row);
  Step(use);
  // The new row may fall between the position and the end of the batch.
  DropAhead();
}

void DishTable::Update(const Dish& d) {
  Row row = impl_->Encode(d, impl_->Existing("更新する").rowid);
  {
    StatementUse use(impl_->update);
    impl_->BindRecord(use.get(), row);
    impl_->Check(sqlite3_bind_int64(use.get(), kColumns + 1, row.rowid));
    impl_->Step(use);
  }
  if (sqlite3_changes(impl_->db.get()) == 0) {
    throw StoreError(impl_->path, "更新するレコードが見つかりません");
  }
  // The position follows the record to its new key. The batch holds other rows, which did
  // not change; it is stale only when the record may have moved among them.
  Row& current = impl_->rows[impl_->pos];
  bool key_changed = false;
  for (int c : kIndexes[impl_->index].key) key_changed |= !row.SameValue(current, c);
  current = std::move(row);
  if (key_changed) impl_->DropAhead();
}

void DishTable::Delete() {
  const int64_t rowid = impl_->Existing("削除する").rowid;
  {
    StatementUse use(impl_->remove);
    impl_->Check(sqlite3_bind_int64(use.get(), 1, rowid));
    impl_->Step(use);
  }
  // The batch stays right: it holds only the rows after this one, and they are all still there.
  impl_->deleted = true;
}

bool DishTable::Impl::StillHolds(const DishRow& read) const {
  StatementUse use(row_key);
  Check(sqlite3_bind_int64(use.get(), 1, read.rowid));
  if (!Step(use)) return false;
  Row r;
  CaptureColumn(use.get(), 0, r, kNumber);
  CaptureColumn(use.get(), 1, r, kMizoran);
  const Cell& number = r.cells[kNumber];
  const int name_type = r.cells[kMizoran].type;
  if (number.type != SQLITE_INTEGER || number.i != read.dish.number) return false;
  if (name_type != SQLITE_BLOB && name_type != SQLITE_TEXT) return false;
  std::string name(r.Bytes(kMizoran));
  text::FitInPlace(name, kNameWidth);
  return name == read.dish.mizoran;
}

int DishTable::Impl::Highest() const {
  StatementUse use(highest);
  if (!Step(use)) return 0;
  Row r;
  r.rowid = sqlite3_column_int64(use.get(), 0);
  CaptureColumn(use.get(), 1, r, kNumber);
  return Int(r, kNumber);
}

namespace {

// Runs f in a BEGIN IMMEDIATE transaction: the one open, or one of its own, committed when f
// returns and rolled back when it throws.
template <class F>
auto Immediately(DishTable& table, bool in_transaction, F f) {
  if (in_transaction) return f();
  DishTable::Transaction work(table);
  const auto result = f();
  work.Commit();
  return result;
}

}  // namespace

bool DishTable::UpdateRow(const DishRow& read, const Dish& d) {
  Impl& t = *impl_;
  const Row row = t.Encode(d, read.rowid);
  const bool written = Immediately(*this, t.in_transaction, [&] {
    if (!t.StillHolds(read)) return false;
    StatementUse use(t.update);
    t.BindRecord(use.get(), row);
    t.Check(sqlite3_bind_int64(use.get(), kColumns + 1, row.rowid));
    t.Step(use);
    return true;
  });
  // The fetched rows may hold the record as it was.
  t.ClearPosition();
  return written;
}

bool DishTable::DeleteRow(const DishRow& read) {
  Impl& t = *impl_;
  const bool deleted = Immediately(*this, t.in_transaction, [&] {
    if (!t.StillHolds(read)) return false;
    StatementUse use(t.remove);
    t.Check(sqlite3_bind_int64(use.get(), 1, read.rowid));
    t.Step(use);
    return true;
  });
  t.ClearPosition();
  return deleted;
}

bool DishTable::StillHolds(const DishRow& read) const { return impl_->StillHolds(read); }

int DishTable::InsertNext(Dish d) {
  Impl& t = *impl_;
  return Immediately(*this, t.in_transaction, [&] {
    const int highest = t.Highest();
    if (highest >= kMaxInt) return 0;
    d.number = highest + 1;
    t.Insert(d, false);
    return d.number;
  });
}

int DishTable::HighestNumber() const { return impl_->Highest(); }

void DishTable::ForEachNumber(const std::function<bool(int number)>& f) {
  StatementUse use(impl_->walk_numbers);
  Row r;
  while (impl_->Step(use)) {
    r.rowid = sqlite3_column_int64(use.get(), 0);
    r.bytes.clear();
    CaptureColumn(use.get(), 1, r, kNumber);
    if (!f(impl_->Int(r, kNumber))) return;
  }
}

void DishTable::ForEachInFileOrder(TextFields fields,
                                   const std::function<void(long long rowid, const Dish& d)>& f) {
  Impl& t = *impl_;
  StatementUse use(t.walk_file_order);
  Row r;
  Dish d;
  struct Text {
    bool wanted;
    int col;
    std::string* text;
    size_t width;
  } const texts[] = {{fields.mizoran, kMizoran, &d.mizoran, kNameWidth},
                     {fields.janru, kJanru, &d.janru, kJanruWidth},
                     {fields.book, kBook, &d.book, kBookWidth},
                     {fields.zairyou, kZairyou, &d.zairyou, kZairyouWidth},
                     {fields.hizuke, kHizuke, &d.hizuke, kHizukeWidth},
                     {fields.memo, kMemo, &d.memo, kMemoWidth}};
  while (t.Step(use)) {
    r.rowid = sqlite3_column_int64(use.get(), 0);
    r.bytes.clear();
    CaptureColumn(use.get(), 1, r, kNumber);
    d.number = t.Int(r, kNumber);
    for (int i = 0; i < static_cast<int>(std::size(texts)); ++i) {
      const Text& x = texts[i];
      if (!x.wanted) continue;
      // A text goes straight from the statement into the dish; anything else is captured
      // only to be refused as Read refuses it.
      const int type = sqlite3_column_type(use.get(), i + 2);
      if (type == SQLITE_BLOB || type == SQLITE_TEXT) {
        const void* p = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(use.get(), i + 2))
                                            : sqlite3_column_blob(use.get(), i + 2);
        const size_t n = p != nullptr ? static_cast<size_t>(sqlite3_column_bytes(use.get(), i + 2)) : 0;
        x.text->assign(p != nullptr ? static_cast<const char*>(p) : "", fields.fitted ? n : std::min(n, x.width));
      } else {
        CaptureColumn(use.get(), i + 2, r, x.col);
        t.Text(r, x.col, *x.text);
      }
      // Fitted as Read fits it, so a condition passes exactly the dishes it passes on Read.
      if (fields.fitted) text::FitInPlace(*x.text, x.width);
    }
    f(r.rowid, d);
  }
}

int DishTable::Count() const {
  StatementUse use(impl_->count);
  impl_->Step(use);
  return sqlite3_column_int(use.get(), 0);
}

int DishTable::NumberInNameOrder() {
  Impl& t = *impl_;
  // Records held for the moves would show the old numbers.
  t.ClearPosition();
  if (Count() > kMaxInt) throw StoreError(t.path, "献立が多すぎて番号を付け直せません");
  // The new numbers are noted by rowid first, from the order of every row, before the first
  // is written; then MN is walked in rowid order, so each page of the table is read and
  // written once and the browsing cache serves a table of any size. A table of the
  // connection alone, emptied again, and taken back with the transaction by its rollback.
  t.Run(t.Prepare("CREATE TEMP TABLE IF NOT EXISTS name_order (id INTEGER PRIMARY KEY, n INTEGER NOT NULL)"));
  t.Run(t.Prepare("DELETE FROM temp.name_order"));
  t.Run(t.Prepare(std::string("INSERT INTO temp.name_order SELECT rowid, row_number() OVER (ORDER BY ") +
                  kIndexes[1].order + ") FROM MN"));
  // NOT INDEXED: in rowid order, not in the order of "Normal", whose numbers change.
  t.Run(t.Prepare("UPDATE MN NOT INDEXED SET NUMBER = o.n FROM temp.name_order AS o "
                  "WHERE MN.rowid = o.id AND MN.NUMBER IS NOT o.n"));
  const int changed = sqlite3_changes(t.db.get());
  t.Run(t.Prepare("DELETE FROM temp.name_order"));
  return changed;
}

DishTable::Transaction::Transaction(DishTable& table) : table_(table) {
  Impl& t = *table_.impl_;
  if (t.in_transaction)
    throw StoreError(t.path, "トランザクションの中で別のトランザクションは始められません");
  t.Run(t.begin);
  t.in_transaction = true;
}

DishTable::Transaction::~Transaction() {
  if (done_) return;
  Impl& t = *table_.impl_;
  // Errors are ignored: a failed statement may already have ended the transaction.
  StatementUse use(t.rollback);
  sqlite3_step(use.get());
  t.in_transaction = false;
  t.BrowsingCache();
  // The position and the batch may show rows as they were inside the transaction.
  t.ClearPosition();
}

void DishTable::Transaction::Commit() {
  Impl& t = *table_.impl_;
  if (done_) throw StoreError(t.path, "トランザクションはすでに終わっています");
  t.Run(t.commit);
  t.in_transaction = false;
  done_ = true;
  t.BrowsingCache();
}

}  // namespace store
