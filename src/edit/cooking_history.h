// "Cooked today" (F6) and the cooking history window (F7) of the dish under the list cursor.
// Every date they write to HIZUKE is also in the dish's history (store::CookingLog).
#pragma once

#include "program/program.h"

namespace edit {

// Asks whether the dish was cooked today (the status line's date); RET sets HIZUKE to it and
// CHECK to 0 as the date entry does, adds it to the history and takes away the dish's mark
// for the week: it has been cooked. The cursor stays on the dish. Nothing on an empty list.
void CookedToday(program::Program& p);

// The dish's dates, newest first, in a window paged like a pick list. DEL takes the date
// under the cursor out of the history after a question; when it was HIZUKE's date, HIZUKE
// becomes the newest date left, or blanks. RET or ESC closes.
void ShowCookingHistory(program::Program& p);

}  // namespace edit
