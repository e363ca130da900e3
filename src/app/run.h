// Start-up, the main loop and the exit command.
#pragma once

#include <optional>
#include <string>

#include "session/outcome.h"
#include "session/program.h"
#include "store/run_lock.h"

namespace app {

using session::Program;

// One run per folder: locks the current folder (that of MIZORAN.CFG) for as long as lock
// lives, and throws store::InUse when another run holds it. Taken before the terminal is
// touched, so a second run in the folder ends as it began. Once it is held no other run can be
// writing in the folder: what a killed run left behind may be removed here.
void LockFolder(store::RunLock& lock);

// Runs the program from start-up until the user confirms the exit. db_argument is the
// command-line argument (Shift-JIS), if any. Store failures propagate as store::StoreError.
void Run(Program& p, const std::optional<std::string>& db_argument);

// The steps of Run, for tests that drive them one by one. The folder is locked by then.
void StartUp(Program& p, const std::optional<std::string>& db_argument);
void MainLoop(Program& p);
// Asks first. When the user confirms, files are closed, the configuration written, the screen
// cleared, and the outcome is kQuit.
session::Outcome ExitCommand(Program& p);

}  // namespace app
