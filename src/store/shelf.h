// The shop's order of ingredients (table SHELF) and the staples always at home (table STAPLE),
// both keyed by an ingredient's text as the shopping list knows it: Shift-JIS, trimmed. The
// order is one stored sequence of texts that every shopping list follows; the ingredient
// master list and its learning are no part of it.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "store/dish_table.h"

namespace store {

// The stored order, first place first (equal places in byte order of the texts). A text
// stored twice (TEXT and BLOB rows written by another program) keeps its first place.
std::vector<std::string> ReadShelf(const DishTable& table);

enum class ShelfMove { kUp, kDown };

// The stored order after moving row `row` (0-based) of a window showing `shown` (the
// window's ingredients, top to bottom) one place up or down. First every shown text without a
// place gets one, in the order shown, just after the placed shown text above it (at the end of
// the order when there is none above); then the text goes just before (kUp) or after (kDown)
// its neighbour in the window. Texts the window does not show keep their order. A move off
// either end of the window changes nothing.
std::vector<std::string> MovedOnShelf(std::vector<std::string> shelf, const std::vector<std::string>& shown,
                                      size_t row, ShelfMove move);

// MovedOnShelf on the stored order, in a transaction of its own: the places are read under
// the write lock and only those that changed are written, as 1, 2, 3, ...
void MoveOnShelf(DishTable& table, const std::vector<std::string>& shown, size_t row, ShelfMove move);

std::unordered_set<std::string> ReadStaples(const DishTable& table);
// Makes the text a staple or no staple; committed at once unless a transaction is open.
void SetStaple(const DishTable& table, std::string_view name, bool staple);

}  // namespace store
