// Writes of what the user typed, made safe from another program that keeps the database
// locked (the sqlite3 shell in an open transaction): instead of ending the run, and losing the
// dish being typed, the user is asked whether to try again.
#pragma once

#include <functional>

#include "program/program.h"

namespace program {

// Runs write. While it fails because another program holds the database longer than the store
// waits, row 24 asks "データベースが他で使用中です. もう一度書き込みますか.": RET tries
// again, ESC gives up. True when write ran to its end; every other error passes through.
bool WriteOrAskAgain(Program& p, const std::function<void()>& write);

}  // namespace program
