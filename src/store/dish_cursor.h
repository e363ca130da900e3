// The dish table's position: one current index and a place in it, which is the index's key
// plus the rowid, so moves stay right while records change. Records are fetched in batches of
// the rows that follow in the index; a move inside a batch costs no query.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "store/row_codec.h"
#include "store/sql_connection.h"
#include "store/sqlite_handle.h"

namespace store {

// An index: its name, its key columns (rowid follows as the last key), and its ORDER BY.
struct IndexDef {
  const char* name;
  std::vector<int> key;
  const char* order;  // ascending key
  const char* order_desc;
  const char* after;  // row-value "key > bound", bound as ?1 ...
};
// "Normal" (NUMBER) and "Mindex" (MIZORAN, JANRU, BOOK, PAGE).
extern const IndexDef kIndexes[2];

class DishCursor {
 public:
  // Prepares the moves on db, the connection to the file at path (named by its errors).
  DishCursor(const SqlConnection& db, const std::string& path);

  // "Normal" or "Mindex". Setting the index leaves no position (AtEnd) until a move.
  const std::string& index_name() const { return index_name_; }
  void SetIndex(std::string_view name);

  void MoveFirst();
  void MoveLast();
  void MoveNext();
  bool AtEnd() const { return rows_.empty(); }
  // Positions on the first record (in rowid order) whose NUMBER is n, in "Normal"; AtEnd when
  // none.
  void FindByNumber(int n);
  // The row at the position; throws a StoreError saying what could not be done (`what`, as
  // "読む") when there is none.
  const Row& Current(const char* what) const;

  // No position, after a write that may have changed the rows fetched.
  void Clear();
  // Forgets the rows fetched after the position, keeping the position itself: a row inserted
  // may fall among them.
  void DropAhead();

 private:
  // Replaces the rows with those of the query and puts the position on the first (at end when
  // none). The Row buffers are reused, so a walk allocates nothing once the first batch is in.
  void Fetch(const StatementUse& use, size_t asked);
  void Check(int rc) const;

  const SqlConnection& db_;
  const std::string& path_;
  std::string index_name_;
  int index_ = 0;
  struct IndexStatements {
    SqliteStmt first, after, last;
  };
  std::array<IndexStatements, 2> moves_;
  SqliteStmt find_number_;
  // rows_[pos_] is the record at the position; no rows is at end. The rows after pos_ followed
  // it in the current index when they were fetched, and complete_ says the table had none
  // after rows_.back().
  std::vector<Row> rows_;
  size_t pos_ = 0;
  bool complete_ = false;
};

}  // namespace store
