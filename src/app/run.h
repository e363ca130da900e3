// Start-up, the main loop and the exit command.
#pragma once

#include <optional>
#include <string>

#include "program/program.h"

namespace app {

using program::Program;

// Runs the program from start-up until the user confirms the exit. db_argument is the
// command-line argument (Shift-JIS), if any. Store failures propagate as store::StoreError.
void Run(Program& p, const std::optional<std::string>& db_argument);

// The steps of Run, for tests that drive them one by one.
void StartUp(Program& p, const std::optional<std::string>& db_argument);
void MainLoop(Program& p);
// Asks first. When the user confirms, files are closed, the configuration written, the screen
// cleared and p.quit set.
void ExitCommand(Program& p);

}  // namespace app
