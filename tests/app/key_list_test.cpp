#include "app/key_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/sjis.h"
#include "text/text.h"

namespace app {
namespace {

using text::sjis::Sj;

session::Outcome Nothing(session::Program&) { return session::Outcome::kDrawn; }

TEST(KeyListRows, OneRowPerBindingAndLongTextsGoOnBelow) {
  // 37 full-width characters: more than the room beside the key column.
  const char8_t* long_help = u8"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七";
  const KeyBinding table[] = {
      {"a", Held::kNone, Nothing, u8"Page Down", u8"次のページ"},
      {"b", Held::kShift, Nothing, u8"Shift+Page Down", u8"先頭のページ"},
      {"c", Held::kNone, Nothing, u8"x", long_help},
  };
  const std::vector<std::string> rows = KeyListRows(table);
  ASSERT_EQ(rows.size(), 4u);
  for (const std::string& r : rows) EXPECT_EQ(r.size(), static_cast<size_t>(kKeyListWidth));
  // The key column is as wide as the longest name, one blank either side.
  EXPECT_EQ(rows[0].substr(0, 17 + 10), " Page Down       " + Sj(u8"次のページ"));
  EXPECT_EQ(rows[1].substr(0, 17 + 12), " Shift+Page Down " + Sj(u8"先頭のページ"));
  // The long text is cut between characters and goes on under a blank key column; nothing of
  // it is lost.
  EXPECT_EQ(rows[2].substr(0, 17), " x               ");
  EXPECT_EQ(rows[3].substr(0, 17), std::string(17, ' '));
  EXPECT_EQ(text::Trim(rows[2].substr(17)) + text::Trim(rows[3].substr(17)), Sj(long_help));

  // A short table makes a narrow window.
  const std::vector<std::string> short_rows = KeyListRows(std::span(table, 2));
  EXPECT_EQ(short_rows[0].size(), 17u + 12u + 1u);
}

}  // namespace
}  // namespace app
