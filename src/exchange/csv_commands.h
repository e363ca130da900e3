// The two CSV commands of the F4 menu: import adds the dishes of a CSV file to the table,
// export writes the dishes of the current list to one. Each is a sub-screen that asks for the
// file name in a prompt box and ends with the list screen rebuilt.
#pragma once

#include "program/program.h"

namespace exchange {

// After an import the list is built anew and the cursor stands on its last entry; a faulty
// file imports nothing and says which dish and item are at fault.
void ImportCsv(program::Program& p);
// The list cursor stays where it was. The file is replaced whole or not at all.
void ExportCsv(program::Program& p);

}  // namespace exchange
