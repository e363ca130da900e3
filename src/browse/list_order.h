// The two orders of the list screen: number order, and the ご無沙汰 order (the dishes not
// cooked for longest first). F5 switches between them; row 1 says when the second is on.
#pragma once

#include "program/program.h"

namespace browse {

// Rebuilds the list in the other order under the same conditions, the cursor on its first
// dish, and shows or takes away the order's mark on row 1.
void SwitchListOrder(program::Program& p);

// Row 1's columns 70-79: `ご無沙汰順` in the menu bar's colours while that order is on,
// blanks otherwise. The menu bar draws it with itself.
void DrawOrderMark(program::Program& p);

}  // namespace browse
