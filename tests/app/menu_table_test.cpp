// The menu table: the window of a menu takes its width from the first label, so a label of
// another width would run over the frame or leave a gap; and every entry has its command.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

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

std::string Page(const std::string& name) {
  std::ifstream in(std::string(BANSAN_SOURCE_DIR) + "/man/" + name);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The manual pages name the keys whose commands no menu reaches, as the tables have them.
TEST(MenuTable, TheManualPagesNameTheCommandsOnNoMenu) {
  std::set<session::Command> on_menus;
  for (int m = 1; m <= kMenus; ++m)
    for (const MenuEntry& e : MenuAt(m).entries) on_menus.insert(e.key.empty() ? e.command : FindBinding(e.key)->command);
  // Moving the cursor and opening the menus are no commands of their own.
  const std::set<std::u8string> moves = {u8"↑", u8"↓", u8"Page Down", u8"Page Up", u8"Shift+Page Down",
                                         u8"Shift+Page Up", u8"F1", u8"F2", u8"F3", u8"F4", u8"F12"};
  std::vector<std::string> keys;
  for (const KeyBinding& b : KeyTable()) {
    if (moves.count(b.pc_key) == 0 && on_menus.count(b.command) == 0)
      keys.push_back(reinterpret_cast<const char*>(b.pc_key));
  }
  // The function keys first, in their order, then the others as the table has them.
  const auto others = std::stable_partition(keys.begin(), keys.end(), [](const std::string& k) { return k[0] == 'F'; });
  std::sort(keys.begin(), others);
  std::string english, japanese;
  for (size_t i = 0; i < keys.size(); ++i) {
    english += (i == 0 ? "" : i + 1 == keys.size() ? " and " : ", ") + keys[i];
    japanese += (i == 0 ? "" : ", ") + (keys[i] == "Space" ? std::string("スペース") : keys[i]);
  }
  EXPECT_NE(Page("bansan.1").find("The commands of " + english + " are on no menu;"), std::string::npos) << english;
  EXPECT_NE(Page("ja/bansan.1").find(japanese + " のコマンドはメニューにありません."), std::string::npos) << japanese;
}

}  // namespace
}  // namespace app
