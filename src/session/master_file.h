// Reading a master list (genres, books, ingredients) for one command, under the name the
// settings give it, refusing a name that stands for the configuration.
#pragma once

#include <string>

#include "session/program.h"
#include "store/master_list.h"

namespace session {

// Loads the list in file (a Shift-JIS name) for one command. A name that is the configuration
// (MIZORAN.CFG or MIZORAN.CFB, by name ignoring case or as the same file), or one that
// CheckName refuses (control bytes, broken Shift-JIS), is refused like an unreadable file: an
// empty, unusable list that is never saved or deleted, and the message. A save or a
// maintenance that emptied the list would otherwise replace or remove the configuration.
store::Status LoadMaster(const Program& p, const std::string& file, store::MasterKind kind,
                         store::MasterList& list);

}  // namespace session
