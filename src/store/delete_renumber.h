// The two commands that change the table without an editor.
#pragma once

#include "app/program.h"

namespace store {

// Deletes the dish under the list cursor after asking; the list closes the gap.
void DeleteDish(app::Program& p);
// Numbers every dish of the table 1, 2, 3, ... in name, genre, book and page order, in one
// transaction, then rebuilds the list under the same conditions and cursor.
void SortAndRenumber(app::Program& p);

}  // namespace store
