// Start-up, the main loop and the exit command.
#pragma once

#include <optional>
#include <string>

#include "app/program.h"

namespace app {

// Runs the program from start-up until the user confirms the exit. db_argument is the
// command-line argument (Shift-JIS), if any. Store failures propagate as store::StoreError.
void Run(Program& p, const std::optional<std::string>& db_argument);

// The steps of Run, for tests that drive them one by one.
void StartUp(Program& p, const std::optional<std::string>& db_argument);
void MainLoop(Program& p);
// True when the user confirmed: files are closed, the configuration written, screen cleared.
bool ExitCommand(Program& p);

// The file name as the host's file system spells it (Shift-JIS names become UTF-8).
std::string HostPath(const std::string& sjis_name);

}  // namespace app
