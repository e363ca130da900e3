// The list screen: 13 rows of the dish list with the current dish as a bar, its detail area,
// the frame (header, status, condition, help and title rows) and the list-cursor moves.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "session/outcome.h"
#include "session/program.h"
#include "store/dish.h"
#include "tui/console.h"

namespace browse {

inline constexpr int kFirstListRow = 3, kLastListRow = 15, kListRows = session::kListRows;

// One dish as its 80-column list line; a dish marked for the week shows "*" after its number
// in place of the ".".
std::string FormatListLine(const store::Dish& d, bool marked = false);
// The status line's date "YYYY-MM-DD" and time "HH:MM:SS", the seconds rounded from the
// hundredths (carrying into the minutes, hours and date).
std::pair<std::string, std::string> FormatClock(const tui::DateTime& t);
// Row 16 (the status line): the clock, the dish file's name, and the counts of the dishes
// listed and of all dishes, each at least four places wide. The name gives way to fit 80
// columns, so the clock and the counts are always shown whole.
std::string StatusLine(const std::pair<std::string, std::string>& clock, std::string_view file, int listed,
                       int records);
// The detail area's fields of a record (numbers right-aligned in their widths); blanks for none.
session::DetailFields DetailOf(const store::Dish* d, const session::FieldWidths& w = {});

// Whether drawing the dish under the cursor also shows it in the detail area and the
// current-dish fields (kShow), or leaves them to an editor that is filling them (kKeep).
enum class Detail { kShow, kKeep };

// A listed dish may be gone, deleted by another program. The functions below that read it
// then say so, build the list again and draw it whole, and go on.
void DrawListRows(session::Program& p, Detail detail = Detail::kShow);
// The dish under the list cursor as the table holds it now, with its row id, for a command
// that will act on it; the screen is left as it is. nullopt for an empty list; also when the
// number under the cursor no longer holds the dish the screen shows there (the detail area's
// name): another program renumbered, renamed or deleted dishes, which is said, and the list is
// built and drawn again. The command then writes only while the row still holds them.
std::optional<store::DishRow> DishUnderCursor(session::Program& p);
// Shows the dish under the cursor as the bar and, with kShow, in the detail area (p.detail).
// Returns the record it showed; nullopt for an empty list, and when it
// was gone (the list is then built and drawn again, the cursor on another dish).
std::optional<store::DishRow> RefreshCurrentDish(session::Program& p, Detail detail = Detail::kShow);
void DrawDetailArea(session::Program& p);
// What row 24 shows as the frame is drawn: the help line, or what a command left there.
enum class Row24 { kHelp, kLeave };
// The frame: the header, status, condition, help and title rows.
void RedrawListFrame(session::Program& p, Row24 row24 = Row24::kHelp);

// Shows the cursor moved from where it stood before: the bar moves by rewriting two rows'
// attributes, the page scrolls by one row within the cell screen, and only the new current
// row is read and printed; a page that moved further is drawn whole.
void ShowStep(session::Program& p, session::ListPosition before, Detail detail = Detail::kShow);

// The six cursor and paging keys draw only what they changed.
session::Outcome CursorUp(session::Program& p);
session::Outcome CursorDown(session::Program& p);
session::Outcome NextPage(session::Program& p);
session::Outcome PreviousPage(session::Program& p);
session::Outcome FirstPage(session::Program& p);
session::Outcome LastPage(session::Program& p);

// Space: marks the dish under the cursor for the week's plan, or unmarks a marked one, then
// moves down one dish as ↓ does (on the last dish the cursor stays).
session::Outcome ToggleMark(session::Program& p);

// For the editors: moves the list for an ending letter "u", "o", "p" or "n" (with SHIFT, "p"
// and "n" go to the first and last page) while the detail area keeps what is being edited.
// True when the letter was one of these.
bool HandleListCursorKey(session::Program& p, const std::string& letter);

}  // namespace browse
