// The maintenance screens of the genre, book and ingredient master lists: add, change and
// delete entries in memory, written back to the list's file when the screen is left with ESC
// (there is no leaving without saving).
#pragma once

#include <string>

#include "program/program.h"
#include "store/master_list.h"

namespace edit {

// The list in its file (a Shift-JIS name) under a sub-screen title, until ESC; leaves rows 1
// to 24 blank. A list left empty has its file deleted.
void MaintainMasterList(program::Program& p, const std::string& file, store::MasterKind kind,
                        const std::string& title, const std::string& window_prefix);

// The three commands of the maintenance menu; each ends with the list screen redrawn below the
// menu bar row.
void MaintainJanru(program::Program& p);
void MaintainBook(program::Program& p);
void MaintainZairyou(program::Program& p);

}  // namespace edit
