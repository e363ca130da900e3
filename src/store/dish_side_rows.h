// Keeping the rows of COOKED and MARKED with their dish. They hold the dish's NUMBER, not MN's
// rowid (which a VACUUM by another tool may change), so every change of numbers moves them
// and every removal of a dish removes them, inside the caller's transaction.
#pragma once

#include <utility>
#include <vector>

#include "store/dish_table.h"

namespace store {

// Removes the history and the mark of a number that no dish holds any more (call it after
// deleting the dish, in the same transaction). While another dish still has that number (a
// file written by other means), its rows stay with that dish.
void ForgetDish(const DishTable& table, int number);

// Removes rows of numbers from `first` on that no dish holds: orphans left by another tool,
// which a new dish taking one of those numbers must not inherit. Call it before inserting.
void ForgetStaleFrom(const DishTable& table, int first);

// Every record's NUMBER by rowid, taken before the numbers change.
using NumbersByRow = std::vector<std::pair<long long, long long>>;
NumbersByRow TakeNumbers(const DishTable& table);
// After the numbers changed (in the same transaction as TakeNumbers): moves each number's rows
// to the new number of the first record (by rowid) that held it, and drops the rows of
// numbers no record held, which would otherwise fall to whichever dish gets that number.
void FollowNewNumbers(const DishTable& table, const NumbersByRow& before);

}  // namespace store
