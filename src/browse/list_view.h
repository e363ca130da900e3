// The list screen: 13 rows of the dish list with the current dish as a bar, its detail area,
// the frame (header, status, condition, help and title rows) and the list-cursor moves.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "program/program.h"
#include "store/dish.h"
#include "tui/console.h"

namespace browse {

inline constexpr int kFirstListRow = 3, kLastListRow = 15, kListRows = program::kListRows;

// One dish as its 80-column list line; a dish marked for the week shows "*" after its number
// in place of the ".".
std::string FormatListLine(const store::Dish& d, bool marked = false);
// The status line's date "YYYY-MM-DD" and time "HH:MM:SS", the seconds rounded from the
// hundredths (carrying into the minutes, hours and date).
std::pair<std::string, std::string> FormatClock(const tui::DateTime& t);
// The current-dish fields of a record (numbers right-aligned in their widths); blanks for none.
program::DetailFields DetailOf(const store::Dish* d, const program::FieldWidths& w = {});

// Whether drawing the dish under the cursor also shows it in the detail area and the
// current-dish fields (kShow), or leaves them to an editor that is filling them (kKeep).
enum class Detail { kShow, kKeep };

// A listed dish may be gone, deleted by another program. The functions below that read it
// then say so, build the list again and draw it whole, and go on.
void DrawListRows(program::Program& p, Detail detail = Detail::kShow);
// The dish under the list cursor as the table holds it now, with its row id, for a command
// that will act on it; the screen is left as it is. nullopt for an empty list; also when the
// number under the cursor no longer holds the number and name drawn (p.current): another
// program renumbered, renamed or deleted dishes, which is said, and the list is built and
// drawn again. The command then writes only while the row still holds them.
std::optional<store::DishRow> DishUnderCursor(program::Program& p);
// Shows the dish under the cursor as the bar and, with kShow, in the detail area (p.detail);
// p.current becomes it. Returns the record it showed; nullopt for an empty list, and when it
// was gone (the list is then built and drawn again, the cursor on another dish).
std::optional<store::DishRow> RefreshCurrentDish(program::Program& p, Detail detail = Detail::kShow);
void DrawDetailArea(program::Program& p);
void RedrawListFrame(program::Program& p);

// Shows the cursor moved from where it stood before: the bar moves by rewriting two rows'
// attributes, the page scrolls by one row within the cell screen, and only the new current
// row is read and printed; a page that moved further is drawn whole.
void ShowStep(program::Program& p, program::ListPosition before, Detail detail = Detail::kShow);

void CursorUp(program::Program& p);
void CursorDown(program::Program& p);
void NextPage(program::Program& p);
void PreviousPage(program::Program& p);
void FirstPage(program::Program& p);
void LastPage(program::Program& p);

// Space: marks the dish under the cursor for the week's plan, or unmarks a marked one, then
// moves down one dish as ↓ does (on the last dish the cursor stays).
void ToggleMark(program::Program& p);

// For the editors: moves the list for an ending letter "u", "o", "p" or "n" (with SHIFT, "p"
// and "n" go to the first and last page) while the detail area keeps what is being edited.
// True when the letter was one of these.
bool HandleListCursorKey(program::Program& p, const std::string& letter);

}  // namespace browse
