#include "app/key_table.h"

#include <vector>

#include "app/run.h"
#include "browse/delete_renumber.h"
#include "edit/entry_form.h"
#include "edit/conditions.h"
#include "tui/keys.h"

namespace app {

namespace key = tui::key;

std::span<const KeyBinding> KeyTable() {
  static const std::vector<KeyBinding> table = {
      {key::kEsc, ExitCommand, true},
      {key::Special(key::kClr), browse::SortAndRenumber, true},
      {key::Special(key::kDel), browse::DeleteDish, true},
      {key::kRet, edit::ModifyDish, true},
      {key::Special(key::kIns), edit::NewDishes, true},
      {"K", edit::SetNameCondition, true},
      {"J", edit::SetJanruCondition, true},
      {"B", edit::SetBookCondition, true},
      {"Z", edit::SetZairyouCondition, true},
      {"k", edit::ClearNameCondition, true},
      {"j", edit::ClearJanruCondition, true},
      {"b", edit::ClearBookCondition, true},
      {"z", edit::ClearZairyouCondition, true},
      {"a", edit::ClearAllConditions, true},
  };
  return table;
}

const KeyBinding* FindBinding(const std::string& k) {
  for (const KeyBinding& b : KeyTable())
    if (b.key == k) return &b;
  return nullptr;
}

}  // namespace app
