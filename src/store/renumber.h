// Renumbering the whole table: the table work of the sort command, without any screen.
#pragma once

#include "store/dish_table.h"

namespace store {

// Numbers every dish 1, 2, 3, ... in "Mindex" order (name, genre, book, page), in one
// transaction: all of it happens or none. The dishes' history and marks follow them to their
// new numbers in the same transaction. Only NUMBER is written, and a record that has its
// number already is not written at all. Returns how many records changed their number.
// Leaves "Mindex" as the current index, with no position. Throws StoreError when the table
// holds more dishes than 16-bit numbers allow; nothing is changed then.
int Renumber(DishTable& table);

}  // namespace store
