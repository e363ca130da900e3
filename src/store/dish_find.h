// The find of the list screen: which dishes hold a text in any of their texts, compared in
// the folded form of text/find_key.h, or by how they are read, found in one pass over the table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/dish.h"
#include "store/dish_table.h"
#include "text/readings.h"

namespace store {

// The key of each of a dish's texts (name, genre, book, ingredients 1 to 6, memo), one after
// another with a separator between two, so a key found in it lies within one text. The texts
// may be shorter than their widths (as stored).
void AppendDishKey(std::u32string& out, const Dish& d);

// The numbers, ascending and each once, of the dishes whose texts hold the key (an empty key
// holds nothing). Where records share a number, the one with the lowest row id speaks for it:
// it is the record the list shows under that number. The table's position is not used.
// With readings, a text whose reading holds the key holds it too (text/readings.h).
std::vector<int> NumbersHolding(DishTable& table, std::u32string_view key, text::Readings* readings = nullptr);

}  // namespace store
