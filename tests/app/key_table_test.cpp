// The key table: which row a key reaches under the modifiers held, and that no key string is
// bound twice (a new command taking a key already in use would silently shadow it).
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "app/key_table.h"
#include "browse/delete_renumber.h"
#include "browse/list_view.h"
#include "tui/keys.h"

namespace app {
namespace {

namespace key = tui::key;

TEST(KeyTable, ModifiersChooseTheirRowAndFallBackToThePlainOne) {
  const struct {
    std::string key;
    bool shift, grph;
    session::Command command;  // nullptr: no binding
  } cases[] = {
      {key::Special(key::kRollUp), false, false, browse::NextPage},
      {key::Special(key::kRollUp), true, false, browse::FirstPage},
      {key::Special(key::kRollDown), false, false, browse::PreviousPage},
      {key::Special(key::kRollDown), true, false, browse::LastPage},
      {key::Special(key::kDel), true, false, browse::DeleteDish},  // Shift+Delete still deletes
      {key::Special(key::kUp), false, true, browse::CursorUp},
      {"", false, false, nullptr},  // an idle poll
      {"\x1c", false, false, nullptr},
      {"x", true, false, nullptr},
  };
  for (const auto& c : cases) {
    const KeyBinding* b = FindBinding(c.key, c.shift, c.grph);
    EXPECT_EQ(b == nullptr ? nullptr : b->command, c.command)
        << "key of " << c.key.size() << " bytes, shift " << c.shift << " grph " << c.grph;
  }
  // GRPH held alone (F12) opens a menu: some row answers it.
  EXPECT_NE(FindBinding("", false, true), nullptr);
}

TEST(KeyTable, EachKeyIsBoundOnceAndNamedForTheKeyList) {
  std::set<std::pair<std::string, Held>> seen;
  for (const KeyBinding& b : KeyTable()) {
    EXPECT_TRUE(seen.emplace(b.key, b.held).second) << reinterpret_cast<const char*>(b.pc_key);
    EXPECT_NE(b.command, nullptr);
    ASSERT_NE(b.pc_key, nullptr);
    ASSERT_NE(b.help, nullptr);
    EXPECT_NE(b.pc_key[0], u8'\0');
    EXPECT_NE(b.help[0], u8'\0');
  }
}

}  // namespace
}  // namespace app
