// The menu bar on row 1 of the list screen.
#pragma once

#include "program/program.h"

namespace app {

using program::Program;

inline constexpr int kMenus = 4;

// "F1:献立", "F2:表示", "F3:保守", "F4:補助" for menus 1 to 4.
const std::string& MenuTitle(int menu);
// Row 1 with no menu marked.
void DrawMenuBar(Program& p);

}  // namespace app
