// The one table from a key string of the main loop to the command it runs. The pull-down
// menus run the same command functions.
#pragma once

#include <span>
#include <string>

#include "program/program.h"

namespace app {

struct KeyBinding {
  std::string key;                      // the key string, exactly
  void (*command)(program::Program&);
  bool redraw_frame;                    // the loop redraws the list frame after it
};

// Every single-key command of the main loop (not the cursor keys, not the menu keys).
std::span<const KeyBinding> KeyTable();
// The binding of that key string, or nullptr.
const KeyBinding* FindBinding(const std::string& key);

}  // namespace app
