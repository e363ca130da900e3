// The menu table: the window of a menu takes its width from the first label, so a label of
// another width would run over the frame or leave a gap; and every entry has its command.
#include <gtest/gtest.h>

#include "app/key_table.h"
#include "app/menu_bar.h"

namespace app {
namespace {

TEST(MenuTable, LabelsOfAMenuShareItsWidthAndHelpTextsArePlaced) {
  const struct {
    int menu;
    size_t entries, width;
  } menus[] = {{1, 5, 20}, {2, 9, 16}, {3, 3, 11}, {4, 4, 16}};
  for (const auto& m : menus) {
    const Menu& menu = MenuAt(m.menu);
    ASSERT_EQ(menu.entries.size(), m.entries) << "menu " << m.menu;
    EXPECT_EQ(menu.title.size(), 7u) << "menu " << m.menu;
    for (const MenuEntry& e : menu.entries) {
      EXPECT_EQ(e.label.size(), m.width) << "menu " << m.menu;
      EXPECT_EQ(e.help.substr(0, 2), "10") << "menu " << m.menu;
      // An entry reached through a key finds that key's command in the key table.
      EXPECT_TRUE(e.key.empty() ? e.command != nullptr : FindBinding(e.key) != nullptr) << "menu " << m.menu;
    }
  }
}

}  // namespace
}  // namespace app
