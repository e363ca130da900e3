// F8 on the list screen: the shopping list of the week's marked dishes in a window. RET writes
// it to a text file, DEL takes every mark off, INS makes an ingredient a staple (or no longer),
// Space crosses it out for this list, SHIFT with ↑ and ↓ moves it in the stored shelf order.
#pragma once

#include "session/outcome.h"
#include "session/program.h"

namespace exchange {

// With no marked dish only a notice. ESC and a written list leave the screen as it was (the
// caller redraws the frame, whose bands the window covered); clearing the marks redraws the
// list rows.
session::Outcome ShowShoppingList(session::Program& p);

}  // namespace exchange
