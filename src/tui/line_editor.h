// The line editor: one fixed-width Shift-JIS field edited in place on one row until a key of
// its permitted-key set ends it. The key handling is a pure step; the loop draws and polls.
//
// Permitted-key set: the letters naming the command keys that may end an editor or a pick
// list: "1".."9","0" F1..F10, "h" HELP, "u" up, "o" down, "p" ROLL UP, "n" ROLL DOWN, "t" TAB,
// "z" RET, "e" ESC, "r" right (editors: on the last place), "l" left (editors: on the first
// place); pick lists also take "s" space, "i" INS, "d" DEL. Letters a receiver does not honour
// are ignored by it, so one set can be handed on.
#pragma once

#include <string>
#include <string_view>

#include "tui/console.h"

namespace tui {

// Where a field is edited: screen row and column of its first byte, its width in bytes, and
// the colour pair it is drawn in while edited (dark on a yellow bar). A field may take more
// bytes than it has places on screen (shown, 0: as many as its width): the text then scrolls
// within those places to keep the cursor in sight.
struct Field {
  int row = 1, col = 1, width = 1;
  int fg = 0, bg = 6;
  int shown = 0;
  int places() const { return shown > 0 && shown < width ? shown : width; }
};

// The text (exactly the field's width), the cursor place (1-based byte index, always on the
// first byte of a character) and the insert flag (false: overwrite).
struct EditState {
  std::string text;
  int pos = 1;
  bool insert = true;
};

// The ending letter that F1..F10, HELP, up, down, ROLL UP, ROLL DOWN, TAB, RET or ESC earns
// when its letter is in the set, and right on the last place or left on the first; 0 for
// any other key. Both editors end by this rule.
char CommandEnding(const EditState& s, std::string_view key, std::string_view key_set);
// The keys both editors handle alike: CTRL+K home, CLR blanks the field and goes home, INS
// toggles the insert flag. False for any other key.
bool SharedEditKey(EditState& s, std::string_view key);

// One key of the line editor: returns the ending letter, or 0 when editing goes on with the
// state changed. The field always holds whole characters: a half left over by an overwrite,
// and a lead byte pushed to the end by an insert, become blanks; a lone lead byte key is
// ignored.
char LineEditStep(EditState& s, std::string_view key, std::string_view key_set);

// The first byte (0-based) of the text that a field of `places` columns shows, scrolled from
// `first` as little as keeps the character under the cursor (1-based pos) in sight; always
// the start of a character, so no half character is shown at the left edge.
int ScrollFirst(std::string_view text, int pos, int places, int first);

// Draws the field in its colours with the cursor (a block in insert mode, a low bar in
// overwrite mode), polls a key and applies step, until step returns an ending letter. The
// text is first made exactly the field's width of whole characters. Draws nothing at the end.
using EditStep = char (*)(EditState&, std::string_view key, std::string_view key_set);
char RunEditor(Console& con, const Field& f, EditState& s, std::string_view key_set, EditStep step);
// The field's last drawing: the text in normal colour (7) at the field's place, from its start
// as far as the field has places.
void DrawFieldDone(Console& con, const Field& f, std::string_view text);

// Edits the text in the field from its first place in insert mode until a key of the set
// ends it; returns the ending letter and leaves the field drawn in normal colour, the cursor
// visible.
char EditLine(Console& con, const Field& f, std::string& text, std::string_view key_set);

}  // namespace tui
