// The find of the list screen: / asks for a text on row 24 and puts the cursor on the next
// dish of the list that holds it in any of its texts, n and N look again forward and back.
// The list and its conditions stay as they are; only the cursor moves. It lives beside the
// dish-name condition, whose field it types in the same way.
#pragma once

#include <vector>

#include "session/outcome.h"
#include "session/program.h"

namespace edit {

// The entry (1-based) of the list of dish numbers after entry `from` (forward) or before it,
// going round the list's end, whose number is in found (ascending); `from` itself is tried
// last. 0 when no entry's number is found (or the list is empty).
int NextFound(const std::vector<int>& numbers, int from, const std::vector<int>& found, bool forward);

// /: the text typed in a field on row 24 (input method on when FEP is ON). RET looks for it
// forward from the cursor, an empty field for the text looked for last; ESC does nothing.
// When no dish holds the text, row 24 says so and keeps it until the next key (kKeepMessage).
session::Outcome FindCommand(session::Program& p);
// n and N: the text looked for last, forward and back; nothing before the first find.
session::Outcome FindNext(session::Program& p);
session::Outcome FindPrevious(session::Program& p);

}  // namespace edit
