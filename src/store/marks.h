// The dishes marked for the week's plan: table MARKED beside MN, one row per marked dish
// number. Each statement is committed at once unless a transaction is open. A dish on a day of
// the plan (table PLAN, store/plan.h) is marked: taking the mark off takes it off its day.
#pragma once

#include <vector>

#include "store/dish_table.h"

namespace store {

void Mark(const DishTable& table, int number);
void Unmark(const DishTable& table, int number);
bool IsMarked(const DishTable& table, int number);
// Every marked number, ascending (std::binary_search finds one).
std::vector<int> MarkedNumbers(const DishTable& table);
void ClearMarks(const DishTable& table);

}  // namespace store
