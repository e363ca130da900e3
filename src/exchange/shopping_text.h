// The shopping list as it is shown in the F8 window and written to the file taken to the shop.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "store/files.h"
#include "store/plan.h"
#include "store/shopping_list.h"

namespace exchange {

// A row's ingredient as it is shown and written: the name, then " ×n" when two or more dishes
// use it.
std::string ShoppingRowText(const store::ShoppingRow& row);

// The dishes of the tally as the file lists them (Shift-JIS), given one at a time to line: those
// on a day of the plan first, in its order, each after its day ("12/20(日) 肉じゃが"), then the
// others in the order added. A planned dish the tally does not hold (no longer marked) is left
// out.
void ShoppingDishLines(const store::ShoppingTally& tally, const std::vector<store::PlannedDish>& plan,
                       const std::function<void(std::string_view line)>& line);

// The file taken to the shop, in UTF-8 with LF line ends (for a phone or a printer, not for the
// old system): "買い物 YYYY-MM-DD", a blank line, the dishes one a line (ShoppingDishLines), a
// blank line, then the rows to buy. rows are Shift-JIS; the caller leaves out the rows not to
// buy. A control byte inside a text (a line end another program stored) is written as a blank,
// so each text stays one line. Given to write in pieces of some tens of kilobytes, as
// store::ReplaceFile takes them: the list of every dish of a large ledger is never held whole.
void ShoppingFile(std::string_view date, const store::ShoppingTally& tally,
                  const std::vector<store::PlannedDish>& plan, const std::vector<store::ShoppingRow>& rows,
                  const store::PieceWriter& write);

}  // namespace exchange
