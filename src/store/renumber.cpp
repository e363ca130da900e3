#include "store/renumber.h"

namespace store {

// The row ids are taken in "Mindex" order before any number changes. Walking the index while
// rewriting records is not safe: a record written by another tool (a TEXT name, a short blob)
// takes another key when rewritten, moves in the order, and the walk skips or repeats it.
int Renumber(DishTable& table) {
  if (table.CurrentIndexName() != "Mindex") table.SetIndex("Mindex");
  DishTable::Transaction work(table);
  const std::vector<long long> rows = table.RowIds();
  if (rows.size() > static_cast<size_t>(kMaxInt)) {
    throw StoreError(table.path(), "献立が多すぎて番号を付け直せません");
  }
  int changed = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (table.SetNumber(rows[i], static_cast<int>(i + 1))) ++changed;
  }
  work.Commit();
  return changed;
}

}  // namespace store
