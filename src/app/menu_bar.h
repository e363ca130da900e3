// The menu bar on row 1 of the list screen and the four pull-down menus that reach every
// command. A menu entry runs the very function its key runs in the main loop.
#pragma once

#include <string>
#include <vector>

#include "session/outcome.h"
#include "session/program.h"

namespace app {

using session::Program;

inline constexpr int kMenus = 4;

struct MenuEntry {
  std::string label;  // Shift-JIS; every label of a menu has the same width
  std::string help;   // message string shown on row 24 while the entry is under the cursor
  // The entry's command: the key table's binding of `key` when `key` is not empty (so the
  // menu and the key cannot drift apart), else `command`.
  std::string key;
  session::Command command = nullptr;
};

struct Menu {
  std::string title;  // "F1:献立" ...
  std::vector<MenuEntry> entries;
};

// Menus 1 to 4, built once.
const Menu& MenuAt(int menu);
const std::string& MenuTitle(int menu);

// Row 1 with no menu marked.
void DrawMenuBar(Program& p);
// Row 1 with the title field of that menu (the blank before it, the title, the blank after)
// drawn as a white bar.
void MarkMenuBar(Program& p, int menu);

// Menu mode from menu m (1-4) until an entry is chosen, which is then run, or ESC. Returns
// the entry's outcome; kDrawn after ESC, the list frame drawn again already.
session::Outcome RunMenu(Program& p, int menu);
// Runs entry e of menu m as the menu does, and puts the menu bar back afterwards (commands
// that are sub-screens clear row 1) unless the run ends. Returns the entry's outcome, the frame
// to be drawn again where the entry drew only what it changed.
session::Outcome RunMenuEntry(Program& p, int menu, int entry);

}  // namespace app
