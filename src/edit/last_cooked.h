// The last-cooked date of the dish under the list cursor, typed as YYMMDD in its place in the
// detail area and written to the dish's HIZUKE column.
#pragma once

#include <string>

#include "program/program.h"
#include "store/dish.h"

namespace edit {

// The stored record with only the date changed and CHECK cleared: every other column keeps
// its stored value, which the detail area's fixed-width texts could not carry (page 12345 is
// shown as 2345).
store::Dish WithLastCooked(store::Dish stored, const std::string& hizuke);

// Does nothing with an empty list. ESC writes nothing; every other ending key writes the date
// and leaves the cursor where it was.
void EnterLastCooked(program::Program& p);

}  // namespace edit
