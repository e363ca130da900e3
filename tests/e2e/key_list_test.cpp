// The key list on HELP (End): every row of the key table shown, page by page, and the screen
// exactly as it was once the list is closed.
#include <gtest/gtest.h>

#include "app/key_list.h"
#include "e2e/e2e.h"
#include "text/sjis.h"
#include "text/text.h"

namespace e2e {
namespace {

constexpr int kTop = 3, kRows = 18;

// The text inside the frame on a screen row, without the trailing blanks.
std::string InsideFrame(const Snapshot& s, int r) {
  const std::string row = s.Row(r);
  const std::string side = "█";
  const size_t first = row.find(side), last = row.rfind(side);
  if (first == std::string::npos || last == first) return "<no frame>";
  std::string inside = row.substr(first + side.size(), last - first - side.size());
  inside.erase(inside.find_last_not_of(' ') + 1);
  return inside;
}

// A snapshot without its number: the cursor, the beeps and the screen.
std::string Whole(const Snapshot& s) {
  std::string out = s.header.substr(s.header.find(" cursor"));
  for (const auto& r : s.rows) out += r + "\n";
  for (const auto& c : s.colours) out += c + "\n";
  return out;
}

TEST(KeyList, ShowsEveryRowOfTheKeyTablePageByPage) {
  std::vector<std::string> want;
  for (const std::string& r : app::KeyListRows(app::KeyTable())) want.push_back(text::sjis::ToUtf8(text::Trim(r)));
  const int count = static_cast<int>(want.size());
  const int pages = (count + kRows - 1) / kRows;
  Folder f;
  f.Dishes({MakeDish(1, "肉じゃが", "和食")});
  std::string keys = "<HELP> <SNAP>";
  for (int i = 1; i < pages; ++i) keys += " <ROLLUP> <SNAP>";
  Result run = f.Script(keys);
  ASSERT_EQ(run.status, 0) << run.err;
  const int rows = std::min(count, kRows);
  EXPECT_NE(run.snaps[0].Row(kTop).find(" [ｷｰ一覧]"), std::string::npos) << run.snaps[0].Row(kTop);
  EXPECT_TRUE(run.snaps[0].Row(kTop + rows + 1).ends_with("RET/ESC:ｸﾛｰｽﾞ")) << run.snaps[0].Row(kTop + rows + 1);
  for (int page = 0; page < pages; ++page) {
    // Paging keeps the last page full, as every pick list does.
    const int first = std::min(1 + kRows * page, count - rows + 1);
    for (int k = 1; k <= rows; ++k)
      EXPECT_EQ(text::Trim(InsideFrame(run.snaps[static_cast<size_t>(page)], kTop + k)), want[static_cast<size_t>(first + k - 2)])
          << "page " << page + 1 << " row " << k;
  }
}

// ? is where people look for help in most terminal programs: the same list.
TEST(KeyList, QuestionMarkOpensItToo) {
  Folder f;
  f.Dishes({MakeDish(1, "肉じゃが", "和食")});
  Result run = f.Script(R"(<HELP> <SNAP> <ESC> "?" <SNAP> <RET> <SNAP> "h" <SNAP>)", {}, "2026-12-20 10:00:00", true);
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_GE(run.snaps.size(), 4u);
  EXPECT_EQ(Whole(run.snaps[1]), Whole(run.snaps[0]));
  EXPECT_EQ(Whole(run.snaps[3]), Whole(run.snaps[2]));  // h stays a key that does nothing
}

TEST(KeyList, ClosedWithEscOrRetLeavesTheScreenAsItWas) {
  for (const char* display : {"COLOR", "MONO"}) {
    Folder f;
    std::vector<store::Dish> dishes;
    for (int i = 1; i <= 20; ++i) dishes.push_back(MakeDish(i, "料理" + std::to_string(i), "和食", "家庭料理"));
    f.Dishes(dishes);
    f.WriteSjisLines("MIZORAN.CFG", {std::string("DISPLAY=") + display});
    Result run = f.Script("<DOWN> <DOWN> <IDLE> <SNAP> <HELP> <ROLLUP> <DOWN> <ESC> <SNAP> <HELP> <RET> <SNAP>", {},
                          "2026-12-20 10:00:00", true);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_GE(run.snaps.size(), 3u);
    EXPECT_EQ(Whole(run.snaps[1]), Whole(run.snaps[0])) << display << ": ESC";
    EXPECT_EQ(Whole(run.snaps[2]), Whole(run.snaps[0])) << display << ": RET";
  }
}

}  // namespace
}  // namespace e2e
