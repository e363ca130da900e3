// The command that rebuilds the dish list from the table through the display conditions.
#pragma once

#include "session/program.h"

namespace browse {

// Shows the wait notice on notice_row (25 at start-up, 24 from commands) while it works.
// The cursor keeps its page top and row while the entry under them still exists (see
// session::ListCursor::Rebuilt); the record count and conditions are left alone.
void BuildDishList(session::Program& p, int notice_row);

// The list after an import of `imported` dishes, numbered after all others: rebuilt in number
// order; in the ご無沙汰 order the list stays as it was and the new dishes that pass the
// conditions are added at its end, as new dishes are.
void ListImported(session::Program& p, int notice_row, int imported);

}  // namespace browse
