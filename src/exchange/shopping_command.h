// F8 on the list screen: the shopping list of the week's marked dishes in a window, written to
// a text file on RET; DEL takes every mark off.
#pragma once

#include "program/program.h"

namespace exchange {

// With no marked dish only a notice. ESC leaves the screen as it was (the caller redraws the
// frame, whose bands the window covered); clearing the marks redraws the list rows.
void ShowShoppingList(program::Program& p);

}  // namespace exchange
