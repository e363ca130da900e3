// The maintenance screens of the genre, book and ingredient master lists: add, change and
// delete entries in memory, written back to the list's file when the screen is left with ESC
// (there is no leaving without saving).
#pragma once

#include <string>
#include <vector>

#include "session/outcome.h"
#include "session/program.h"
#include "store/master_list.h"

namespace edit {

// One change made on a maintenance screen, kept so that it can be made again on the list read
// anew when someone else wrote the file while the screen was open.
struct MasterEdit {
  enum Kind { kAdd, kChange, kDelete } kind;
  int index = 0;       // the entry changed or deleted (from 1), as the list stood then
  std::string before;  // that entry's text
  std::string after;   // the text added, or the entry's new text
};

// Makes the edits again, in order, on entries: an added text goes to the end while there is
// room; a changed or deleted entry is the one at its old place when that still holds its old
// text, else the first entry with that text, and the edit is dropped when there is none.
void ReplayEdits(std::vector<std::string>& entries, size_t capacity, const std::vector<MasterEdit>& edits);

// The list in its file (a Shift-JIS name) under a sub-screen title, until ESC; leaves rows 1
// to 24 blank. A list left empty has its file deleted.
void MaintainMasterList(session::Program& p, const std::string& file, store::MasterKind kind,
                        const std::string& title, const std::string& window_prefix);

// The three commands of the maintenance menu; each ends with the list screen redrawn below the
// menu bar row.
session::Outcome MaintainJanru(session::Program& p);
session::Outcome MaintainBook(session::Program& p);
session::Outcome MaintainZairyou(session::Program& p);

}  // namespace edit
