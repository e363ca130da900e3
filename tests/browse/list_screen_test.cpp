// The list screen's rows drawn from texts that end in half a character: whatever a stored
// dish or a master list holds, each field keeps its columns and its closing bracket.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "browse/build_dish_list.h"
#include "browse/list_view.h"
#include "support/dish_fixture.h"
#include "support/temp_dir.h"
#include "tui/script.h"
#include "tui/script_console.h"
#include "text/sjis.h"
#include "text/whole_chars.h"

namespace browse {
namespace {

class ListScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    con_.Init();
    p_.palette.Set("COLOR");
    p_.settings.display = "COLOR";
    p_.detail = DetailOf(nullptr, p_.widths);
  }
  // The bytes of a screen row, one per cell (a double-width character gives its two bytes).
  std::string Cells(int row) const {
    std::string s;
    for (int col = 1; col <= tui::Screen::kCols; ++col) s += con_.screen().CellSjis(row, col);
    return s;
  }

  std::ostringstream out_;
  tui::ScriptConsole con_{{}, std::nullopt, false, out_};
  session::Program p_{con_};
};

// 0x96 is the lead byte of 味 and the bar graphic; followed by "]" (a trail byte) it would
// pair with it into another character and the bracket would be gone.
TEST_F(ListScreenTest, ALeadByteWithoutItsTrailNeverTakesTheBracket) {
  p_.detail.name = std::string(29, 'n') + "\x96";
  p_.detail.zairyou[2] = std::string(19, 'z') + "\x96";
  p_.detail.memo = std::string(69, 'm') + "\x87";
  DrawDetailArea(p_);
  EXPECT_EQ(Cells(19).substr(0, 37), text::sjis::Sj(u8" 献立[") + std::string(29, 'n') + " ]");
  EXPECT_EQ(Cells(21).substr(51, 22), "[" + std::string(19, 'z') + " ]");
  EXPECT_EQ(Cells(23).substr(6, 71), std::string(69, 'm') + " ]");

  p_.conditions.janru = std::string(19, 'g') + "\x96";
  p_.conditions.book = std::string(29, 'b') + "\x96";
  RedrawListFrame(p_);
  EXPECT_EQ(Cells(17).substr(55, 21), std::string(19, 'g') + " ]");
  EXPECT_EQ(Cells(18).substr(17, 31), std::string(29, 'b') + " ]");
}

// The editors move the list with their ending letters while the detail area keeps the
// fields being edited.
TEST(ListCursorKey, MovesTheListAndKeepsTheFieldsBeingEdited) {
  testing_support::TempDir dir;
  std::vector<tui::ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(tui::ParseScript("<S-ROLLUP> <S-ROLLDOWN>", steps, error)) << error;
  std::ostringstream out;
  tui::ScriptConsole con(std::move(steps), std::nullopt, false, out);
  con.Init();
  con.StartInput();
  session::Program p(con);
  p.palette.Set("COLOR");
  const std::string path = dir.File("MIZORAN.MIZ");
  store::DishTable::Create(path);
  p.table = std::make_unique<store::DishTable>(path);
  for (int i = 1; i <= 30; ++i) p.table->Insert(testing_support::RawDish(i, "dish " + std::to_string(i)));
  BuildDishList(p, 24);
  DrawListRows(p);
  p.detail.name = text::FitWhole("being edited", p.widths.name);
  DrawDetailArea(p);
  const std::string detail = con.screen().RowText(19);

  struct Step {
    std::string letter;
    bool shift, handled;
    int page_top, row;
  } const steps_wanted[] = {
      {"o", false, true, 1, 2}, {"o", false, true, 1, 3}, {"u", false, true, 1, 2},
      {"p", false, true, 14, 2}, {"n", false, true, 1, 2}, {"x", false, false, 1, 2},
      {"p", true, true, 1, 1},   {"n", true, true, 18, 13},
  };
  for (const Step& s : steps_wanted) {
    if (s.shift) con.PollKey();  // the next scripted key holds SHIFT until the poll after it
    EXPECT_EQ(HandleListCursorKey(p, s.letter), s.handled) << s.letter;
    EXPECT_EQ(p.list.position(), (session::ListPosition{s.page_top, s.row})) << s.letter;
    EXPECT_EQ(con.screen().RowText(19), detail) << s.letter;
    EXPECT_EQ(p.detail.name, text::FitWhole("being edited", p.widths.name)) << s.letter;
  }
}

}  // namespace
}  // namespace browse
