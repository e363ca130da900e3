// The numeric field editor: a field of digits edited like a line (same keys, cursor and
// permitted-key set), shown left-aligned while edited and returned right-aligned. Digit keys
// pressed in kana mode (half-width katakana) still enter their digits.
#pragma once

#include <string>
#include <string_view>

#include "tui/console.h"
#include "tui/line_editor.h"

namespace tui {

// The digit a kana-mode digit key stands for ("ﾜﾇﾌｱｳｴｵﾔﾕﾖ" are 0 to 9), else 0 (no digit).
char KanaDigit(uint8_t b);

// One key of the numeric editor: returns the ending letter, or 0 when editing goes on. Only
// digits (kana digits included) are entered; every other character is ignored.
char NumberEditStep(EditState& s, std::string_view key, std::string_view key_set);

// Left-aligns the text, edits it from its first place in insert mode until a key of the set
// ends it, right-aligns it (whatever the key) and draws it so in normal colour; returns the
// ending letter.
char EditNumber(Console& con, const Field& f, std::string& text, std::string_view key_set);

// The decimal value of a numeric text: blanks anywhere are skipped (the editor can leave
// "1 2", read as 12), then an optional minus sign and the leading digits (kana digits count)
// are read; a blank or digitless text is 0. Far beyond 16 bits the value saturates, so a
// range check still sees it too large.
long DecimalValue(std::string_view text);

}  // namespace tui
