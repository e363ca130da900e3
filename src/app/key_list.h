// The key list that HELP (End) opens on the list screen: every key of the key table with its
// name on a PC keyboard and what it does, in a window paged like a pick list.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "app/key_table.h"
#include "app/run.h"

namespace app {

// The widest a row of the list may be: its window, sides included, takes the screen's width.
inline constexpr int kKeyListWidth = 78;

// The list's rows, in table order, each a blank, the key's name in a column as wide as the
// longest name and then what it does; all as wide as the widest (at most kKeyListWidth bytes).
// A text too long for its room goes on in the rows below, under a blank key column, cut
// between characters.
std::vector<std::string> KeyListRows(std::span<const KeyBinding> table);

// HELP: shows the key list until ESC or RET; the screen under it is put back.
session::Outcome ShowKeyList(Program& p);

}  // namespace app
