/*
 * Changes one part of p.conditions at a time, or all of them at once, and brings the dish list and
 * the screen into line. A command first stores the new value, then calls ApplyChangedCondition,
 * which chooses the list from what is stored, and last draws the rows. Storing after that call
 * would leave a list built on the old condition. The clearing commands return early when there is
 * nothing to clear, so the list cursor keeps its place.
 */
#include "edit/conditions.h"

#include <string>

#include "browse/build_dish_list.h"
#include "browse/list_order.h"
#include "browse/list_view.h"
#include "edit/master_select.h"
#include "fep/fep.h"
#include "tui/line_editor.h"
#include "text/text.h"

namespace edit {

using session::Outcome;

namespace {

// Thirty columns from column 18 end at column 47, short of the genre, which starts at 56 on the
// same row.
constexpr int kNameRow = 17, kNameCol = 18, kNameWidth = 30;

// After a condition changed: rows 17 and 18 show it, the list is chosen anew, and the cursor
// goes to the first dish.
void ApplyChangedCondition(session::Program& p) {
  // Only the frame is drawn here; the callers draw the list rows afterwards, once the cursor
  // stands on its new page.
  browse::RedrawListFrame(p);
  browse::BuildDishList(p, 24);
  p.list.FirstPage();
}

// Where a chosen condition is shown on the condition rows, and the list it comes from.
struct Chosen {
  // A pointer to member lets one routine read and write any of the three texts.
  std::string store::Conditions::*condition;
  int row, col, width;
  Master master;
};

constexpr Chosen kJanru{&store::Conditions::janru, 17, 56, 20, Master::kJanru};
constexpr Chosen kBook{&store::Conditions::book, 18, 18, 30, Master::kBook};
constexpr Chosen kZairyou{&store::Conditions::zairyou, 18, 56, 20, Master::kZairyou};

void ShowCondition(session::Program& p, const Chosen& c, int fg, int bg) {
  p.con.Colour(fg, bg);
  p.con.Locate(c.row, c.col);
  // Padding to the full width wipes what is left of a longer earlier value.
  p.con.Print(text::AlignLeft(p.conditions.*c.condition, c.width));
}

Outcome SetChosenCondition(session::Program& p, const Chosen& c) {
  const auto& slot = p.palette.slot;
  ShowCondition(p, c, slot[0], slot[6]);
  std::string chosen;
  if (SelectFromMaster(p, c.master, chosen)) {
    browse::RedrawListFrame(p);
    // The entry that is the condition already keeps the list and the cursor where they are.
    if (p.conditions.*c.condition != chosen) {
      // Stored before the rebuild, which reads it from p.conditions.
      p.conditions.*c.condition = chosen;
      ApplyChangedCondition(p);
    }
  }
  // Reached after a cancelled choice too, so the highlight set at the start is taken off either
  // way.
  ShowCondition(p, c, slot[7], slot[0]);
  browse::DrawListRows(p);
  return Outcome::kRedrawFrame;
}

Outcome ClearCondition(session::Program& p, std::string& condition) {
  if (condition.empty()) return Outcome::kRedrawFrame;
  condition.clear();
  ApplyChangedCondition(p);
  browse::DrawListRows(p);
  return Outcome::kRedrawFrame;
}

}  // namespace

Outcome SetNameCondition(session::Program& p) {
  // A padded copy is edited, so ESC leaves the stored condition untouched.
  std::string text = text::AlignLeft(p.conditions.name, kNameWidth);
  const tui::Field field{kNameRow, kNameCol, kNameWidth, p.palette.slot[0], p.palette.slot[6]};
  fep::FepOn(p);
  const char ending = tui::EditLine(p.con, field, text, "ze");
  fep::FepOff(p);
  // RET rebuilds even when nothing changed; blanks only clear the condition.
  if (ending != 'e') {
    // Trimming turns a field of 30 blanks into an empty string, which ClearCondition takes as off.
    p.conditions.name = text::Trim(text);
    ApplyChangedCondition(p);
  }
  browse::DrawListRows(p);
  return Outcome::kRedrawFrame;
}

Outcome SetJanruCondition(session::Program& p) { return SetChosenCondition(p, kJanru); }
Outcome SetBookCondition(session::Program& p) { return SetChosenCondition(p, kBook); }
Outcome SetZairyouCondition(session::Program& p) { return SetChosenCondition(p, kZairyou); }

Outcome ClearNameCondition(session::Program& p) { return ClearCondition(p, p.conditions.name); }
Outcome ClearJanruCondition(session::Program& p) { return ClearCondition(p, p.conditions.janru); }
Outcome ClearBookCondition(session::Program& p) { return ClearCondition(p, p.conditions.book); }
Outcome ClearZairyouCondition(session::Program& p) { return ClearCondition(p, p.conditions.zairyou); }

Outcome SetMarkedCondition(session::Program& p) {
  p.conditions.marked_only = true;
  ApplyChangedCondition(p);
  browse::DrawListMarks(p);
  browse::DrawListRows(p);
  return Outcome::kRedrawFrame;
}

Outcome ClearMarkedCondition(session::Program& p) {
  if (!p.conditions.marked_only) return Outcome::kRedrawFrame;
  p.conditions.marked_only = false;
  ApplyChangedCondition(p);
  // ApplyChangedCondition does not call this itself, so a change of marked_only needs it here.
  browse::DrawListMarks(p);
  browse::DrawListRows(p);
  return Outcome::kRedrawFrame;
}

Outcome ClearAllConditions(session::Program& p) {
  if (!p.conditions.any()) return Outcome::kRedrawFrame;
  // A fresh object resets marked_only along with the texts, hence the DrawListMarks below.
  p.conditions = store::Conditions{};
  ApplyChangedCondition(p);
  browse::DrawListMarks(p);
  browse::DrawListRows(p);
  return Outcome::kRedrawFrame;
}

}  // namespace edit
