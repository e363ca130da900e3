// The two commands that change the table without an editor.
#pragma once

#include "session/outcome.h"
#include "session/program.h"

namespace browse {

// Deletes the dish under the list cursor after asking; the list closes the gap.
session::Outcome DeleteDish(session::Program& p);
// Numbers every dish of the table 1, 2, 3, ... in name, genre, book and page order, in one
// transaction, then rebuilds the list under the same conditions and cursor.
session::Outcome SortAndRenumber(session::Program& p);

}  // namespace browse
