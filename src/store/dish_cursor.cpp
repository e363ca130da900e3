#include "store/dish_cursor.h"

#include <utility>

#include "store/store_error.h"
#include "store/table_sql.h"

namespace store {
namespace {

// Rows fetched per seek. Moves inside a batch cost no query; the batch is dropped whenever a
// change could have made it stale.
constexpr int kBatchRows = 256;

}  // namespace

const IndexDef kIndexes[2] = {
    {"Normal", {kNumber}, "NUMBER, rowid", "NUMBER DESC, rowid DESC", "(NUMBER, rowid) > (?1, ?2)"},
    {"Mindex",
     {kMizoran, kJanru, kBook, kPage},
     "MIZORAN, JANRU, BOOK, PAGE, rowid",
     "MIZORAN DESC, JANRU DESC, BOOK DESC, PAGE DESC, rowid DESC",
     "(MIZORAN, JANRU, BOOK, PAGE, rowid) > (?1, ?2, ?3, ?4, ?5)"},
};

DishCursor::DishCursor(const SqlConnection& db, const std::string& path)
    : db_(db), path_(path), index_name_(kIndexes[0].name) {
  auto prepare = [&](const std::string& sql) { return PrepareSql(db_, sql.c_str(), true); };
  for (int k = 0; k < 2; ++k) {
    const IndexDef& def = kIndexes[k];
    const std::string limit = " LIMIT ?" + std::to_string(def.key.size() + 2);
    moves_[k].first = prepare(kSelect + "ORDER BY " + def.order + " LIMIT ?1");
    moves_[k].after = prepare(kSelect + "WHERE " + def.after + " ORDER BY " + def.order + limit);
    moves_[k].last = prepare(kSelect + "ORDER BY " + def.order_desc + " LIMIT 1");
  }
  find_number_ = prepare(kSelect + "WHERE NUMBER = ?1 ORDER BY rowid LIMIT 1");
}

void DishCursor::Check(int rc) const {
  if (rc != SQLITE_OK) db_.ThrowLastError();
}

void DishCursor::SetIndex(std::string_view name) {
  for (int k = 0; k < 2; ++k) {
    if (name == kIndexes[k].name) {
      index_ = k;
      index_name_ = kIndexes[k].name;
      Clear();
      return;
    }
  }
  throw StoreError(path_, "索引がありません: " + std::string(name));
}

void DishCursor::Fetch(const StatementUse& use, size_t asked) {
  size_t n = 0;
  while (StepSql(db_, use)) {
    if (n == rows_.size()) rows_.emplace_back();
    Capture(use.get(), rows_[n++]);
  }
  rows_.resize(n);
  pos_ = 0;
  complete_ = n < asked;
}

void DishCursor::MoveFirst() {
  StatementUse use(moves_[index_].first);
  Check(sqlite3_bind_int(use.get(), 1, kBatchRows));
  Fetch(use, kBatchRows);
}

// The last record and FindByNumber fetch one row and leave complete_ false: the next move
// seeks, and so sees a record inserted after it meanwhile.
void DishCursor::MoveLast() {
  StatementUse use(moves_[index_].last);
  Fetch(use, 1);
}

void DishCursor::MoveNext() {
  if (rows_.empty()) return;
  if (pos_ + 1 < rows_.size()) {
    ++pos_;
    return;
  }
  if (complete_) return Clear();
  const IndexDef& def = kIndexes[index_];
  StatementUse use(moves_[index_].after);
  // Bound with copies, so the fetch may overwrite the row the key came from.
  int param = 1;
  for (int c : def.key) BindCell(db_, use.get(), param++, rows_[pos_], c);
  Check(sqlite3_bind_int64(use.get(), param++, rows_[pos_].rowid));
  Check(sqlite3_bind_int(use.get(), param, kBatchRows));
  Fetch(use, kBatchRows);
}

void DishCursor::FindByNumber(int n) {
  if (index_ != 0) SetIndex(kIndexes[0].name);
  StatementUse use(find_number_);
  Check(sqlite3_bind_int64(use.get(), 1, n));
  Fetch(use, 1);
}

const Row& DishCursor::Current(const char* what) const {
  if (rows_.empty()) throw StoreError(path_, std::string(what) + "レコードがありません");
  return rows_[pos_];
}

void DishCursor::Clear() {
  rows_.clear();
  pos_ = 0;
  complete_ = false;
}

void DishCursor::DropAhead() {
  if (rows_.empty()) return;
  if (pos_ != 0) std::swap(rows_[0], rows_[pos_]);
  rows_.resize(1);
  pos_ = 0;
  complete_ = false;
}

}  // namespace store
