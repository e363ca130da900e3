// The two orders of the list screen: number order, and the ご無沙汰 order (the dishes not
// cooked for longest first). F5 switches between them; row 1 says when the second is on, and
// when only the marked dishes are listed.
#pragma once

#include "session/outcome.h"
#include "session/program.h"

namespace browse {

// Rebuilds the list in the other order under the same conditions, the cursor on its first
// dish, and shows or takes away the order's mark on row 1.
session::Outcome SwitchListOrder(session::Program& p);

// Row 1's marks of how the list is chosen, in the menu bar's colours, each blanks while off:
// `印のみ` in columns 62-67 while only the marked dishes are listed, `ご無沙汰順` in columns
// 70-79 while that order is on. The menu bar draws them with itself.
void DrawListMarks(session::Program& p);

}  // namespace browse
