// The date a dish was last cooked: typed as YYMMDD in its place in the detail area (the date
// entry), or today's after a question (F6, cooked today). Both write it as one "cooked on this
// day" write (store::RecordCooked), which the entry form's save and the week's dinner use too.
#pragma once

#include <span>
#include <string>

#include "session/outcome.h"
#include "session/program.h"
#include "store/dish.h"
#include "store/record_cooked.h"

namespace edit {

// The stored record with only the date changed and CHECK cleared: every other column keeps
// its stored value, which the detail area's fixed-width texts could not carry (page 12345 is
// shown as 2345).
store::Dish WithLastCooked(store::Dish stored, const std::string& hizuke);

enum class CookedWrite {
  kWritten,
  kRefused,   // another program changed one of the dishes: said, the list built again
  kGivenUp,   // the database stayed busy and the user gave the write up (ESC)
};
// Writes the entries as one store::RecordCooked, asking again while another program holds
// the database. A refusal is said on row 24 and the list is built again (not drawn).
CookedWrite WriteCooked(session::Program& p, std::span<const store::CookedEntry> entries);

// The date entry. Does nothing with an empty list. ESC writes nothing; every other ending key
// writes the date and leaves the cursor where it was.
session::Outcome EnterLastCooked(session::Program& p);

// F6: asks whether the dish was cooked today (the status line's date); RET sets HIZUKE to it
// and CHECK to 0 as the date entry does, adds it to the history and takes away the dish's mark
// for the week and its day in the plan: it has been cooked. The cursor stays on the dish.
// Nothing on an empty list.
session::Outcome CookedToday(session::Program& p);

}  // namespace edit
