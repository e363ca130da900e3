// Registration and selection through the screen: the question window with its highlighted
// field, the answers, and what the master list files hold afterwards.
#include "edit/master_select.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/key_console.h"
#include "support/temp_dir.h"
#include "tui/window.h"

namespace edit {
namespace {

using tui::J;
using tui::KeyConsole;
namespace key = tui::key;

const std::string kDown = key::Special(key::kDown);

std::string Pad(const std::string& sjis, size_t w) { return sjis + std::string(w - sjis.size(), ' '); }
std::string G(std::u8string_view utf8) { return Pad(J(utf8), 20); }
// A screen row in Shift-JIS.
std::string Row(const tui::Screen& s, int r) { return tui::Cells(s, r, 1, 80); }

class Registration : public ::testing::Test {
 protected:
  Registration() {
    config::ApplyDefaults(p_.settings);
    p_.settings.alarm = "ON";
    p_.palette.Set("COLOR");
    p_.windows.SetColours(tui::WindowColoursFor(p_.palette));
  }
  // The file as lines without their CR LF.
  std::vector<std::string> Lines(const std::string& name) {
    std::vector<std::string> lines;
    const std::string bytes = dir_.Read(name);
    for (size_t pos = 0, end; (end = bytes.find("\r\n", pos)) != std::string::npos; pos = end + 2)
      lines.push_back(bytes.substr(pos, end - pos));
    return lines;
  }
  void Write(const std::string& name, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const auto& l : lines) bytes += l + "\r\n";
    dir_.Write(name, bytes);
  }

  testing_support::TempDir dir_{true};
  KeyConsole con_;
  session::Program p_{con_};
};

TEST_F(Registration, UnknownGenreIsAskedWithItsFieldHighlighted) {
  struct Case {
    const char* what;
    std::vector<KeyConsole::Key> answer;
    bool registered;
  };
  const Case cases[] = {
      {"RET on the first item registers", {{key::kRet}}, true},
      {"the second item declines", {{kDown}, {key::kRet}}, false},
      {"ESC declines", {{key::kEsc}}, false},
  };
  const std::string washoku = G(u8"和食"), chuka = G(u8"中華");
  for (const Case& c : cases) {
    Write("MIZORAN.JAN", {washoku});
    const size_t polls = con_.seen().size();
    con_.Type(c.answer);
    RegisterUnknownJanru(p_, chuka);

    ASSERT_GT(con_.seen().size(), polls) << c.what;
    const tui::Screen& asking = con_.seen()[polls].screen;
    EXPECT_EQ(tui::Cells(asking, 19, 45, 64), chuka) << c.what;
    EXPECT_EQ(asking.At(19, 45).attr, tui::kAttrYellowReverse) << c.what;
    EXPECT_NE(Row(asking, 4).find(J(u8" 未登録ｼﾞｬﾝﾙ")), std::string::npos) << c.what;
    EXPECT_NE(Row(asking, 5).find(J(u8"   登 録 す る      ")), std::string::npos) << c.what;
    EXPECT_NE(Row(asking, 6).find(J(u8"   登 録 し な い   ")), std::string::npos) << c.what;
    EXPECT_EQ(con_.screen().At(19, 45).attr, tui::kAttrWhite) << c.what;  // shown normally again
    EXPECT_EQ(Row(con_.screen(), 5), std::string(80, ' ')) << c.what;      // the window is gone
    std::vector<std::string> want = {washoku};
    if (c.registered) want.push_back(chuka);
    EXPECT_EQ(Lines("MIZORAN.JAN"), want) << c.what;
  }
}

// With no key to give, a question would end the test: these must not ask anything.
TEST_F(Registration, NothingToAsk) {
  // A blank genre leaves a missing file missing.
  RegisterUnknownJanru(p_, std::string(20, ' '));
  EXPECT_FALSE(dir_.Exists("MIZORAN.JAN"));

  // A known book with learning off: rewritten, order kept.
  const std::vector<std::string> books = {Pad(J(u8"家庭の味"), 30), Pad(J(u8"毎日のおかず"), 30)};
  Write("MIZORAN.BOO", books);
  p_.settings.learn = "OFF";
  RegisterUnknownBook(p_, books[1]);
  EXPECT_EQ(Lines("MIZORAN.BOO"), books);

  // A full genre list: the unknown genre is not offered; learning moves the known one up and
  // the lines beyond the capacity stay after the list.
  std::vector<std::string> genres;
  for (int i = 1; i <= 305; ++i) genres.push_back(Pad("G" + std::to_string(i), 20));
  Write("MIZORAN.JAN", genres);
  p_.settings.learn = "ON";
  RegisterUnknownJanru(p_, G(u8"中華"));
  RegisterUnknownJanru(p_, genres[9]);
  std::vector<std::string> want = genres;
  std::rotate(want.begin(), want.begin() + 9, want.begin() + 10);
  EXPECT_EQ(Lines("MIZORAN.JAN"), want);

  // Six blank ingredients: loaded and saved without a question.
  RegisterUnknownZairyou(p_, {G(u8""), G(u8""), G(u8""), G(u8""), G(u8""), G(u8"")});
  EXPECT_TRUE(dir_.Exists("MIZORAN.ZAI"));
  EXPECT_TRUE(con_.seen().empty());
}

TEST_F(Registration, IngredientsAreAskedAtTheirPlacesAndLearnedInReverseOrder) {
  const std::string tori = G(u8"鶏肉"), shoga = G(u8"生姜"), tomato = G(u8"トマト"), miso = G(u8"味噌");
  Write("MIZORAN.ZAI", {tori, shoga, tomato});
  p_.settings.learn = "ON";
  // Ingredient 2 and 5 are new (5 twice); the first is registered, the second declined.
  con_.Type({{key::kRet}, {key::kEsc}, {key::kEsc}});
  RegisterUnknownZairyou(p_, {tomato, miso, G(u8""), tori, G(u8"納豆"), G(u8"納豆")});
  ASSERT_EQ(con_.seen().size(), 3u);  // asked about 味噌 once, 納豆 twice (declined is asked again)
  const tui::Screen& first = con_.seen()[0].screen;
  EXPECT_EQ(tui::Cells(first, 21, 30, 49), miso);
  EXPECT_EQ(first.At(21, 30).attr, tui::kAttrYellowReverse);
  EXPECT_NE(Row(first, 4).find(J(u8" 未登録材料")), std::string::npos);
  EXPECT_EQ(tui::Cells(con_.seen()[2].screen, 22, 53, 72), G(u8"納豆"));
  EXPECT_EQ(con_.seen()[2].screen.At(22, 53).attr, tui::kAttrYellowReverse);
  for (int col : {7, 30, 53}) {
    EXPECT_EQ(con_.screen().At(21, col).attr, tui::kAttrWhite);
    EXPECT_EQ(con_.screen().At(22, col).attr, tui::kAttrWhite);
  }
  // The used ones at the top, the last of them first.
  EXPECT_EQ(Lines("MIZORAN.ZAI"), (std::vector<std::string>{tori, miso, tomato, shoga}));
}

TEST_F(Registration, UnreadableListIsReportedAndLeftWhole) {
  std::filesystem::create_directory(dir_.File("MIZORAN.JAN"));
  con_.Type({{key::kRet}});  // acknowledges the message; no question follows
  RegisterUnknownJanru(p_, G(u8"中華"));
  ASSERT_EQ(con_.seen().size(), 1u);
  EXPECT_NE(Row(con_.seen()[0].screen, 24).find("MIZORAN.JAN"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(dir_.File("MIZORAN.JAN")));
}

TEST_F(Registration, SelectionOffersTrimmedEntriesAndFillsTheField) {
  Write("MIZORAN.JAN", {J(u8"  和食"), J(u8"洋食")});
  std::string field = "unchanged";
  con_.Type({{key::kEsc}});
  EXPECT_FALSE(SelectFromMaster(p_, Master::kJanru, field));
  EXPECT_EQ(field, "unchanged");
  con_.Type({{"A"}});
  EXPECT_TRUE(SelectFromMaster(p_, Master::kJanru, field));
  EXPECT_EQ(field, G(u8"和食"));
  con_.Type({{kDown}, {key::kRet}});
  EXPECT_TRUE(SelectFromMaster(p_, Master::kJanru, field));
  EXPECT_EQ(field, G(u8"洋食"));
  // The file is only read.
  EXPECT_EQ(Lines("MIZORAN.JAN"), (std::vector<std::string>{J(u8"  和食"), J(u8"洋食")}));
}

}  // namespace
}  // namespace edit
