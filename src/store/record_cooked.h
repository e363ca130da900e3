// "Cooked on this day": a dish's record written with its date, the day added to its history
// and, where the dish has now been cooked, its mark and its day in the plan taken away. One
// dish or several (a day's dinner), in one transaction: all of it is written, or nothing.
#pragma once

#include <span>

#include "store/dish_table.h"

namespace store {

struct CookedEntry {
  DishRow read;  // the row as the screen shows it: it must still hold this number and name
  Dish record;   // written over that row whole; its HIZUKE, when it is a date, joins the history
  bool unmark = false;  // the dish was cooked: its row of MARKED and its day of PLAN go
  // A change of the dish's other fields (the entry form): its date joins the history only
  // when it is not the date read, which the ← copy of another dish brings in.
  bool only_a_new_date = false;
};

// Writes every entry in one BEGIN IMMEDIATE transaction of its own (none may be open): each
// row by its row id while it still holds the number and name read (as DishTable::UpdateRow
// checks them), the record's date into the history of the record's number, and with unmark
// that number's mark and plan entry removed. When any row was renumbered, renamed or deleted
// by another program meanwhile, nothing at all is written and false is returned. A busy
// database throws StoreBusy, also with nothing written. Leaves the table with no position.
bool RecordCooked(DishTable& table, std::span<const CookedEntry> entries);

}  // namespace store
