// The commands that set and clear the display conditions: the four texts, which rows 17 and 18
// show, and the marked dishes only, which row 1 shows. Every change rebuilds the dish list and
// puts the list cursor on its first dish.
// They live beside the master selection they choose genres, books and ingredients with.
#pragma once

#include "session/outcome.h"
#include "session/program.h"

namespace edit {

// K: types the dish-name condition in place (with the input front end on when FEP is ON).
// RET stores the trimmed text, even unchanged, and rebuilds; blanks only clear it; ESC keeps it.
session::Outcome SetNameCondition(session::Program& p);
// J, B, Z: choose the genre, book or ingredient condition from its master list. ESC, an empty
// list, or the entry that is the condition already, change nothing.
session::Outcome SetJanruCondition(session::Program& p);
session::Outcome SetBookCondition(session::Program& p);
session::Outcome SetZairyouCondition(session::Program& p);

// k, j, b, z: clear one condition; nothing at all happens when it is off already.
session::Outcome ClearNameCondition(session::Program& p);
session::Outcome ClearJanruCondition(session::Program& p);
session::Outcome ClearBookCondition(session::Program& p);
session::Outcome ClearZairyouCondition(session::Program& p);
// M: lists only the marked dishes (`印のみ` on row 1); again while on, builds the list anew
// with the marks as they are now.
session::Outcome SetMarkedCondition(session::Program& p);
// m: clears it; nothing at all happens when it is off already.
session::Outcome ClearMarkedCondition(session::Program& p);
// a: clears all five; nothing happens when all are off.
session::Outcome ClearAllConditions(session::Program& p);

}  // namespace edit
