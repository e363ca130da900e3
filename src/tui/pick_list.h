// The pick list: the entries of a list shown in the top window's frame, a cursor bar moved
// over them, paging, and a choice ended by a key of the window's permitted-key set. The key
// handling is a pure step over the window's geometry; the run draws and polls.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tui/message_line.h"
#include "tui/window.h"

namespace tui {

// What a step asks to be drawn so that only what changed is touched.
enum class PickDraw {
  kNothing,
  kCursor,      // the bar moved within the page: attributes of the list reset, cursor drawn
  kScrollDown,  // the rows moved down one (a new first row): block copy, cursor drawn
  kScrollUp,    // the rows moved up one (a new last row): block copy, cursor drawn
  kAll,         // every row and the cursor
};

struct PickStep {
  char ending = 0;  // the ending letter, 0 while the list goes on
  PickDraw draw = PickDraw::kNothing;
};

// One key on window w's list, moving w.first_entry and w.cursor_row. shift tells whether
// SHIFT was held with the key (ROLL UP / ROLL DOWN then go to the first / last entry; ↑ and ↓
// end with 'a' and 'b' where the set holds them, and move as without SHIFT otherwise). A row
// letter of a lettered list ends with 'z'; a key found in the blank-padded set (a space
// always is) ends with the key upper-cased.
PickStep PickListStep(Window& w, std::string_view key, bool shift);

struct PickResult {
  int index = 1;    // the entry (1-based) under the cursor when the list ended
  char ending = 0;  // the ending letter
};

// Runs the list in the top window of the stack: draws its frame with title and help line
// (each with an alignment code), its rows and cursor, then moves on keys until one ends it.
// entries[i - 1] is entry i; helps[i - 1] its help text (a message string) shown on the
// window's help row, where an empty or missing one clears the row. The window keeps the
// cursor for a later run.
PickResult RunPickList(WindowStack& windows, MessageLine& msg, const std::vector<std::string>& entries,
                       const std::vector<std::string>& helps, std::string_view title,
                       std::string_view help_line);

}  // namespace tui
