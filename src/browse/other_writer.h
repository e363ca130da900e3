// What another program's work on the database (the sqlite3 shell) brings to the list screen:
// a dish deleted or changed after this run read it, and a database it keeps locked while the
// user's write waits.
#pragma once

#include <functional>
#include <string_view>

#include "session/program.h"

namespace browse {

// Another program changed or deleted a dish this run had read. Says message (Shift-JIS,
// acknowledged on row 24), takes the record count anew and builds the list again under the
// same conditions, for the caller to draw.
void RebuildForOtherWriter(session::Program& p, std::string_view message);
// The same for a write refused because its dish was changed meanwhile.
void RefuseChangedElsewhere(session::Program& p);

// Runs write, a write of what the user typed: instead of ending the run, and losing the dish
// being typed, while it fails because another program holds the database longer than the
// store waits, row 24 asks "データベースが他で使用中です. もう一度書き込みますか.": RET tries
// again, ESC gives up. True when write ran to its end; every other error passes through.
bool WriteOrAskAgain(session::Program& p, const std::function<void()>& write);

}  // namespace browse
