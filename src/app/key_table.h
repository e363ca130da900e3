// The one table from a key string of the list screen to the command it runs: the cursor and
// paging keys, the menu keys and every single-key command. The pull-down menus run the same
// command functions, and the key list shows the table's rows.
#pragma once

#include <span>
#include <string>

#include "session/outcome.h"
#include "session/program.h"

namespace app {

// The modifier a row asks for. A key that comes with SHIFT (or GRPH) held takes the row made
// for that modifier when there is one, else its plain row: Shift+Delete still deletes.
enum class Held { kNone, kShift, kGrph };

struct KeyBinding {
  std::string key;  // the key string, exactly
  Held held;
  session::Command command;  // the main loop finishes what its outcome leaves to draw
  const char8_t* pc_key;  // the key's name on a PC keyboard, for the key list
  const char8_t* help;    // what it does, for the key list
};

std::span<const KeyBinding> KeyTable();
// The binding of that key string under the modifiers held, or nullptr.
const KeyBinding* FindBinding(const std::string& key, bool shift = false, bool grph = false);

}  // namespace app
