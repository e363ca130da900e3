// Keeping the rows of COOKED, MARKED and PLAN with their dish. They hold the dish's NUMBER, not MN's
// rowid (which a VACUUM by another tool may change), so every change of numbers moves them
// and every removal of a dish removes them, inside the caller's transaction.
#pragma once

#include <vector>

#include "store/dish_table.h"

namespace store {

// Removes the history and the mark of a number that no dish holds any more (call it after
// deleting the dish, in the same transaction). While another dish still has that number (a
// file written by other means), its rows stay with that dish.
void ForgetDish(const DishTable& table, int number);

// Removes the rows of numbers above the table's highest: orphans left by another tool, which
// a new dish taking one of those numbers must not inherit. Call it in the transaction that
// takes the new number, before the insert.
void ForgetStaleAboveHighest(const DishTable& table);

// The tables beside MN whose rows are to follow a renumbering; none (false) when no table
// holds a row of a dish.
struct RowsToFollow {
  std::vector<const char*> tables;
  explicit operator bool() const { return !tables.empty(); }
};

// Sort and renumber, in the transaction that changes the numbers: before the change, drops
// the rows of numbers no record holds (they would otherwise fall to whichever dish gets that
// number) and notes every record's number by rowid; each table is judged by its own rows
// alone. After the change, FollowNewNumbers moves each number's rows in those tables to the
// new number of the first record (by rowid) that held it.
RowsToFollow BeforeNewNumbers(const DishTable& table);
void FollowNewNumbers(const DishTable& table, const RowsToFollow& follow);

}  // namespace store
