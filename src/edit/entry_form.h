// The dish entry form: a dish entered or changed field by field in the detail area, with the
// list still movable above it, master choices on HELP and registration of unknown entries on
// saving. New mode goes on with the next dish after each save; modify mode saves once.
#pragma once

#include "session/outcome.h"
#include "session/program.h"

namespace edit {

enum class EntryMode { kModify = 0, kNew = 1 };

void EditDish(session::Program& p, EntryMode mode);
// The two commands the keys and the F1 menu run: INS and RET.
session::Outcome NewDishes(session::Program& p);
session::Outcome ModifyDish(session::Program& p);

}  // namespace edit
