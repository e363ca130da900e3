#include "store/dish_table.h"

#include <sqlite3.h>

#include <algorithm>
#include <optional>
#include <string_view>

#include "store/dish_cursor.h"
#include "store/dish_file.h"
#include "store/row_codec.h"
#include "store/schema.h"
#include "store/sqlite_handle.h"
#include "store/table_sql.h"
#include "text/whole_chars.h"

namespace store {
namespace {

// The page cache while browsing, in KiB: moves and reads touch a few pages at a time, and a page
// that fell out is read again from the system's file cache; more would only keep the whole
// file in memory.
constexpr int kCacheKib = 512;
// For the inserts of a transaction (an import), whose names land all over "Mindex": a cache
// that holds a whole table of ten thousand dishes (about 4.5 MB) reads and writes each page
// once.
constexpr int kWholeTableCacheKib = 16384;

}  // namespace

void DishTable::Create(const std::string& path) { CreateDishFile(path); }
void DishTable::CheckFile(const std::string& path) { CheckDishFileHeader(path); }

struct DishTable::Impl : SqlConnection {
  std::string path;
  SqliteDb db;  // declared before the statements, so it is closed after them
  std::optional<DishCursor> cursor;
  SqliteStmt count, insert, update, remove, begin, commit, rollback;
  // What UpdateRow and DeleteRow check, and the highest number InsertNext continues from.
  SqliteStmt row_key, highest;
  // The walk of ForEachNumber: the numbers alone come from the index "Normal" without
  // touching the table.
  SqliteStmt walk_numbers;
  // The walk of ForEachInFileOrder, in rowid order: no index, no ORDER BY.
  SqliteStmt walk_file_order;

  bool in_transaction = false;
  // The cache has grown for the inserts of the open transaction (WritingCache).
  bool writing_cache = false;
  // The row Insert binds, and its room for a text: kept, so an import allocates none per dish.
  Row insert_row;
  std::string insert_text;

  explicit Impl(const std::string& p) : path(p) {
    db = OpenDishConnection(path);
    CheckDishFileHeader(path);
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
      cursor.emplace(*this, path);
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

  [[noreturn]] void Fail() const { ThrowDishFileError(db.get(), path); }
  void Check(int rc) const {
    if (rc != SQLITE_OK) Fail();
  }

  sqlite3* connection() const override { return db.get(); }
  [[noreturn]] void ThrowLastError() const override { Fail(); }
  SqliteStmt Prepare(const std::string& sql) { return PrepareSql(*this, sql.c_str(), true); }
  // True on a row, false when done.
  bool Step(const StatementUse& use) const { return StepSql(*this, use); }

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

DishTable::DishTable(const std::string& path) : impl_(std::make_unique<Impl>(path)) {}
DishTable::~DishTable() = default;

const std::string& DishTable::path() const { return impl_->path; }
sqlite3* DishTable::connection() const { return impl_->db.get(); }
void DishTable::ThrowLastError() const { impl_->Fail(); }

const std::string& DishTable::CurrentIndexName() const { return impl_->cursor->index_name(); }
void DishTable::SetIndex(std::string_view name) { impl_->cursor->SetIndex(name); }
void DishTable::MoveFirst() { impl_->cursor->MoveFirst(); }
void DishTable::MoveLast() { impl_->cursor->MoveLast(); }
void DishTable::MoveNext() { impl_->cursor->MoveNext(); }
bool DishTable::AtEnd() const { return impl_->cursor->AtEnd(); }
void DishTable::FindByNumber(int n) { impl_->cursor->FindByNumber(n); }

Dish DishTable::Read() const { return Decode(impl_->cursor->Current("読む"), impl_->path); }

DishRow DishTable::ReadRow() const {
  const Row& r = impl_->cursor->Current("読む");
  return DishRow{r.rowid, Decode(r, impl_->path)};
}

void DishTable::Insert(const Dish& d) { impl_->Insert(d, false); }
void DishTable::InsertNormalized(const Dish& d) { impl_->Insert(d, true); }

void DishTable::Impl::Insert(const Dish& d, bool normalized) {
  Row& row = insert_row;
  Encode(d, 0, row, insert_text, normalized, path);
  WritingCache();
  StatementUse use(insert);
  BindRecord(*this, use.get(), row);
  Step(use);
  // The new row may fall between the position and the end of the batch.
  cursor->DropAhead();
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
  return IntOf(r, kNumber, path);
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
  const Row row = Encode(d, read.rowid, t.path);
  const bool written = Immediately(*this, t.in_transaction, [&] {
    if (!t.StillHolds(read)) return false;
    StatementUse use(t.update);
    BindRecord(t, use.get(), row);
    t.Check(sqlite3_bind_int64(use.get(), kColumns + 1, row.rowid));
    t.Step(use);
    return true;
  });
  // The fetched rows may hold the record as it was.
  t.cursor->Clear();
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
  t.cursor->Clear();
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
    if (!f(IntOf(r, kNumber, impl_->path))) return;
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
    d.number = IntOf(r, kNumber, t.path);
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
        TextOf(r, x.col, *x.text, t.path);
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
  t.cursor->Clear();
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
  t.cursor->Clear();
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
