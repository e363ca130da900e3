#include "browse/list_order.h"

#include "browse/build_dish_list.h"
#include "browse/list_view.h"
#include "text/sjis.h"

namespace browse {

using text::sjis::Sj;

void SwitchListOrder(program::Program& p) {
  p.order = p.order == store::ListOrder::kNumber ? store::ListOrder::kLongestAgo : store::ListOrder::kNumber;
  BuildDishList(p, 24);
  p.list.FirstPage();
  DrawOrderMark(p);
  DrawListRows(p);
}

void DrawOrderMark(program::Program& p) {
  const std::string& mark = Sj(u8"ご無沙汰順");
  constexpr int kLastColumn = 79;
  p.con.Colour(p.palette.slot[7], p.palette.slot[0]);
  p.con.Locate(1, kLastColumn - static_cast<int>(mark.size()) + 1);
  p.con.Print(p.order == store::ListOrder::kLongestAgo ? mark : std::string(mark.size(), ' '));
}

}  // namespace browse
