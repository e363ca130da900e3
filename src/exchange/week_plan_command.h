// F9 on the list screen: the week's plan in a window, a row for today and each of the six days
// after it with the dishes put on that day. Space puts a marked dish on the day, DEL takes one
// off, INS suggests dishes for the empty days, F6 records today's dishes as cooked, RET writes
// the plan to a calendar file, ESC closes.
#pragma once

#include "program/program.h"

namespace exchange {

// The bar opens on today's row and stays on its day after every key. ESC leaves the screen as
// it was; when the marks or dates changed the list rows are drawn again.
void ShowWeekPlan(program::Program& p);

}  // namespace exchange
