// The cooking history: every date a dish was cooked on, in table COOKED beside MN, keyed by
// the dish's number and the day ('YYYY-MM-DD'). Only valid dates go in (store::CookedDay).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/dish_table.h"
#include "store/table_sql.h"

namespace store {

class CookingLog {
 public:
  explicit CookingLog(const DishTable& table) : table_(table) {}

  // Adds the date of a HIZUKE field to the dish's history; a field holding no date adds
  // nothing, and a day already there stays one entry. Statements are kept between calls, so
  // an import adds thousands at little cost.
  void Add(int number, std::string_view hizuke);
  // The dish's days, newest first.
  std::vector<std::string> Days(int number);
  // Takes one day out of the dish's history (nothing when it is not there).
  void Remove(int number, std::string_view day);

 private:
  const DishTable& table_;
  std::optional<TableSql> add_, days_, remove_;
};

}  // namespace store
