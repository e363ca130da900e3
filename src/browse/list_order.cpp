/*
 * Switches the list's order and paints row 1's marks from p.order and p.conditions, so the marks
 * are drawn after the state changes.
 */
#include "browse/list_order.h"

#include "browse/build_dish_list.h"
#include "browse/list_view.h"
#include "text/sjis.h"

namespace browse {

using text::sjis::Sj;

session::Outcome SwitchListOrder(session::Program& p) {
  p.order = p.order == store::ListOrder::kNumber ? store::ListOrder::kLongestAgo : store::ListOrder::kNumber;
  BuildDishList(p, 24);
  // The rebuild keeps the old page and row, which would land mid-list in the new order.
  p.list.FirstPage();
  DrawListMarks(p);
  DrawListRows(p);
  return session::Outcome::kRedrawFrame;
}

void DrawListMarks(session::Program& p) {
  auto mark = [&](std::u8string_view text, int last_column, bool on) {
    const std::string& shown = Sj(text);
    // Shift-JIS bytes equal columns here: ten bytes ending at 79 start at 70.
    p.con.Locate(1, last_column - static_cast<int>(shown.size()) + 1);
    p.con.Print(on ? shown : std::string(shown.size(), ' '));
  };
  p.con.Colour(p.palette.slot[7], p.palette.slot[0]);
  mark(u8"印のみ", 67, p.conditions.marked_only);
  mark(u8"ご無沙汰順", 79, p.order == store::ListOrder::kLongestAgo);
}

}  // namespace browse
