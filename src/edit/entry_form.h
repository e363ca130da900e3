// The dish entry form: a dish entered or changed field by field in the detail area, with the
// list still movable above it, master choices on HELP and registration of unknown entries on
// saving. New mode goes on with the next dish after each save; modify mode saves once.
#pragma once

#include "program/outcome.h"
#include "program/program.h"

namespace edit {

enum class EntryMode { kModify = 0, kNew = 1 };

void EditDish(program::Program& p, EntryMode mode);
// The two commands the keys and the F1 menu run: INS and RET.
program::Outcome NewDishes(program::Program& p);
program::Outcome ModifyDish(program::Program& p);

}  // namespace edit
