// The week's plan: dishes put on days, in table PLAN beside MN ('YYYY-MM-DD' and the dish's
// number; a day may hold several dishes, a dish is on one day at most). A dish on a day is
// marked (table MARKED): putting it on a day marks it, unmarking takes it off its day
// (store::Unmark). The plan holds today and the six days after it.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "store/dish_list.h"
#include "store/dish_table.h"
#include "store/week_days.h"

namespace store {

// One dish on one day, as read, with its row for the checked writes.
struct PlannedDish {
  std::string day;  // 'YYYY-MM-DD'
  DishRow row;
};

// Drops the entries of days before today (their dishes stay marked), then gives the entries of
// today and the six days after it in day order, each day's dishes in number order. An entry
// whose number no dish holds, or whose day is none of the seven, is passed over. Moves the table's position.
std::vector<PlannedDish> ReadWeekPlan(DishTable& table, std::string_view today);

// Every marked dish of the table with its row, in number order; a mark whose dish is gone is
// passed over. Moves the table's position.
std::vector<DishRow> ReadMarkedRows(DishTable& table);

// Puts the dish read on day, off any other day, and marks it; false, writing nothing, when its
// row no longer holds the number and name read (another program changed it).
bool PutOnDay(DishTable& table, const DishRow& dish, std::string_view day);
// Takes the dish read off its day; it stays marked. Checked as PutOnDay.
bool TakeOffDay(DishTable& table, const DishRow& dish);

// The suggestion for the days without a dish, in day order. week[i] holds the genres of day
// i's dishes (an empty list: no dish). Each empty day gets the first candidate, in the order
// given, that is neither marked (`marked`, ascending) nor given to an earlier day, and whose
// genre differs from the genre of every dish on the day before; the day before the first is
// taken to hold none. A blank genre differs from every genre, itself included. Returns each
// day's dish number, 0 for a day not given one.
std::array<int, kPlanDays> Suggest(const std::array<std::vector<std::string>, kPlanDays>& week,
                                   const std::vector<ListedDish>& candidates, const std::vector<int>& marked);

// INS of the week: every day of the week from today without a dish gets the Suggest dish among
// the dishes the conditions show, the marked-only condition aside (at most limit of them, in
// the ご無沙汰 order), which is marked. Read and written in one transaction. Returns the number of days given a dish.
int SuggestWeek(DishTable& table, const Conditions& shown, std::string_view today, size_t limit);

}  // namespace store
