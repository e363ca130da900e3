// F9 on the list screen: the week's plan in a window, a row for today and each of the six days
// after it with the dishes put on that day. Space puts a marked dish on the day, DEL takes one
// off, INS suggests dishes for the empty days, F6 records today's dishes as cooked, RET writes
// the plan to a calendar file, ESC closes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "session/outcome.h"
#include "session/program.h"
#include "store/plan.h"

namespace exchange {

// The window's seven rows for the week from today: " 12/20(日) " and the day's dishes of the
// plan, their trimmed names joined by "・" (Shift-JIS, not yet cut to the window).
std::vector<std::string> WeekRows(std::string_view today, const std::vector<store::PlannedDish>& plan);

// The bar opens on today's row and stays on its day after every key. ESC leaves the screen as
// it was; when the marks or dates changed the list rows are drawn again.
session::Outcome ShowWeekPlan(session::Program& p);

}  // namespace exchange
