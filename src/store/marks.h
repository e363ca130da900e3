// The dishes marked for the week's plan, kept in table MARKED beside MN by dish number.
#pragma once

#include <vector>

#include "store/dish_table.h"

namespace store {

bool IsMarked(DishTable& table, int number);
// Marks or unmarks dish `number`.
void SetMarked(DishTable& table, int number, bool marked);
// Every marked number, ascending (a mark whose dish is gone included).
std::vector<int> MarkedNumbers(DishTable& table);
void ClearMarks(DishTable& table);

}  // namespace store
