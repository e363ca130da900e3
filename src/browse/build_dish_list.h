// The command that rebuilds the dish list from the table through the display conditions.
#pragma once

#include <string_view>

#include "program/program.h"

namespace browse {

// Shows the wait notice on notice_row (25 at start-up, 24 from commands) while it works.
// The cursor keeps its page top and row while the entry under them still exists (see
// program::ListCursor::Rebuilt); the record count and conditions are left alone.
void BuildDishList(program::Program& p, int notice_row);

// The list after an import of `imported` dishes, numbered after all others: rebuilt in number
// order; in the ご無沙汰 order the list stays as it was and the new dishes that pass the
// conditions are added at its end, as new dishes are.
void ListImported(program::Program& p, int notice_row, int imported);

// Another program (the sqlite3 shell) changed or deleted a dish this run had read. Says
// message (Shift-JIS, acknowledged on row 24), takes the record count anew and builds the list
// again under the same conditions, for the caller to draw.
void RebuildForOtherWriter(program::Program& p, std::string_view message);
// The same for a write refused because its dish was changed meanwhile.
void RefuseChangedElsewhere(program::Program& p);

}  // namespace browse
