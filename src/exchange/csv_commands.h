// The two CSV commands of the F4 menu: import adds the dishes of a CSV file to the table,
// export writes the dishes of the current list to one. Each is a sub-screen that asks for the
// file name in a prompt box and ends with the list screen rebuilt.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "session/outcome.h"
#include "session/program.h"
#include "store/files.h"

namespace exchange {

// After an import the list is built anew and the cursor stands on its last entry; a faulty
// file imports nothing and says which dish and item are at fault.
session::Outcome ImportCsv(session::Program& p);
// The list cursor stays where it was. The file is replaced whole or not at all.
session::Outcome ExportCsv(session::Program& p);

// A name the user typed, ready to be opened, or nothing when the command should stop asking.
struct TypedFile {
  std::string name;  // Shift-JIS, without its trailing blanks, for messages
  std::string path;  // the host file it stands for
};

// The export's way of asking for a file to write, for every command that writes one: the
// prompt box under the request (a message string) on row 24, offering `typed` (12 places,
// kept for the next prompt). The open database, the configuration, a folder or device and a
// write-protected file are refused and asked again; an existing file only after "上書きしても
// いいですか.", ESC asking again. nullopt after ESC or a name of blanks.
std::optional<TypedFile> AskOutputFile(session::Program& p, std::string& typed, const char8_t* request);
// Replaces the file whole (the old one stays whole on failure), clears the wait notice on row
// 24 and reports a failure there. True when written.
bool WriteOutputFile(session::Program& p, const TypedFile& file, std::string_view content);
// The same for content made piece by piece (store::ReplaceFile).
bool WriteOutputFile(session::Program& p, const TypedFile& file, const store::Producer& produce);

}  // namespace exchange
