// The menu table: the window of a menu takes its width from the first label, so a label of
// another width would run over the frame or leave a gap; and every entry has its command.
#include <gtest/gtest.h>

#include "app/key_table.h"
#include "app/menu_bar.h"

namespace app {
namespace {

TEST(MenuTable, LabelsOfAMenuShareItsWidthAndEveryEntryHasItsCommand) {
  for (int m = 1; m <= kMenus; ++m) {
    const Menu& menu = MenuAt(m);
    ASSERT_FALSE(menu.entries.empty()) << "menu " << m;
    const size_t width = menu.entries.front().label.size();
    for (const MenuEntry& e : menu.entries) {
      EXPECT_EQ(e.label.size(), width) << "menu " << m;
      // The help line's colour code comes first, or the message line shows it as text.
      EXPECT_EQ(e.help.substr(0, 2), "10") << "menu " << m;
      // An entry reached through a key finds that key's command in the key table.
      EXPECT_TRUE(e.key.empty() ? e.command != nullptr : FindBinding(e.key) != nullptr) << "menu " << m;
    }
  }
}

}  // namespace
}  // namespace app
