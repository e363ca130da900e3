// The cooking history window (F7) of the dish under the list cursor: the dates in its history
// (store::CookingLog), which F6 and the date entry add to (edit/last_cooked.h).
#pragma once

#include "session/outcome.h"
#include "session/program.h"

namespace edit {

// The dish's dates, newest first, in a window paged like a pick list. DEL takes the date
// under the cursor out of the history after a question; when it was HIZUKE's date, HIZUKE
// becomes the newest date left, or blanks. RET or ESC closes.
session::Outcome ShowCookingHistory(session::Program& p);

}  // namespace edit
