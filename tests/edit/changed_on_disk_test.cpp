// A master list that someone else writes while a command has it loaded: the save notices,
// says so, reads the file again and makes this run's change on what is there now.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "edit/maintenance.h"
#include "edit/master_select.h"
#include "support/key_console.h"
#include "support/temp_dir.h"
#include "tui/window.h"

namespace edit {
namespace {

using tui::J;
namespace key = tui::key;

// Runs `other_writer` when the poll reaches the key kOther, as if another program wrote
// then, and goes on with the next key.
const std::string kOther = "<other writer>";
class WriterConsole : public tui::KeyConsole {
 public:
  std::function<void()> other_writer;
  std::string PollKey() override {
    std::string k = KeyConsole::PollKey();
    if (k != kOther) return k;
    other_writer();
    return KeyConsole::PollKey();
  }
};

class ChangedOnDisk : public ::testing::Test {
 protected:
  ChangedOnDisk() {
    config::ApplyDefaults(p_.settings);
    p_.palette.Set("COLOR");
    p_.windows.SetColours(tui::WindowColoursFor(p_.palette));
  }
  static std::string Crlf(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const auto& l : lines) bytes += l + "\r\n";
    return bytes;
  }
  // Whether any poll saw the text on row r.
  bool Saw(int r, const std::string& sjis) const {
    for (const auto& s : con_.seen())
      if (tui::Cells(s.screen, r, 1, 80).find(sjis) != std::string::npos) return true;
    return false;
  }

  testing_support::TempDir dir_{true};
  WriterConsole con_;
  session::Program p_{con_};
};

std::string G(std::u8string_view utf8) {
  std::string s = J(utf8);
  return s + std::string(20 - s.size(), ' ');
}

// The question is answered once; the list read anew gets the genre added after the other
// writer's line, not instead of it.
TEST_F(ChangedOnDisk, RegistrationIsMadeAgainOnTheListReadAnew) {
  const std::string washoku = G(u8"和食"), chuka = G(u8"中華"), yoshoku = G(u8"洋食");
  dir_.Write("MIZORAN.JAN", Crlf({washoku}));
  con_.other_writer = [&] { dir_.Write("MIZORAN.JAN", Crlf({washoku, yoshoku})); };
  con_.Type({{kOther}, {key::kRet}, {key::kRet}});
  RegisterUnknownJanru(p_, chuka);
  EXPECT_FALSE(con_.keys_left());
  EXPECT_TRUE(Saw(24, J(u8"[RET:確認] MIZORAN.JAN が他で変更されました. 読み直します.")));
  EXPECT_EQ(dir_.Read("MIZORAN.JAN"), Crlf({washoku, yoshoku, chuka}));
}

TEST_F(ChangedOnDisk, IngredientsAreAskedOnceAndRegisteredOnTheListReadAnew) {
  const std::string niku = G(u8"豚肉"), tamanegi = G(u8"玉ねぎ"), ninjin = G(u8"人参");
  dir_.Write("MIZORAN.ZAI", "");
  con_.other_writer = [&] { dir_.Write("MIZORAN.ZAI", Crlf({ninjin})); };
  // Two questions (both registered), then the other writer, then the acknowledgement.
  con_.Type({{key::kRet}, {kOther}, {key::kRet}, {key::kRet}});
  const std::string blank(20, ' ');
  RegisterUnknownZairyou(p_, {niku, tamanegi, blank, blank, blank, blank});
  EXPECT_FALSE(con_.keys_left());
  EXPECT_EQ(dir_.Read("MIZORAN.ZAI"), Crlf({ninjin, niku, tamanegi}));
}

// The delete question shows the entry as the file holds it; the deletion is made again on
// the list as the other writer left it.
TEST_F(ChangedOnDisk, MaintenanceEditsAreMadeAgainOnTheListReadAnew) {
  dir_.Write("MIZORAN.JAN", Crlf({"first", "short", "third"}));
  con_.other_writer = [&] { dir_.Write("MIZORAN.JAN", Crlf({"first", "short", "third", "theirs"})); };
  const std::string down = key::Special(key::kDown), del = key::Special(key::kDel);
  con_.Type({{down}, {del}, {key::kRet}, {kOther}, {key::kEsc}, {key::kRet}});
  MaintainMasterList(p_, "MIZORAN.JAN", store::kJanruKind, J(u8"[ｼﾞｬﾝﾙ保守]"), J(u8"10 [選択]"));
  EXPECT_FALSE(con_.keys_left());
  EXPECT_TRUE(Saw(23, J(u8"【short】削除してもいいですか.")));
  EXPECT_TRUE(Saw(24, J(u8"MIZORAN.JAN が他で変更されました. 読み直します.")));
  EXPECT_EQ(dir_.Read("MIZORAN.JAN"), Crlf({"first", "third", "theirs"}));
}

TEST(ReplayEdits, FindsEachEntryAtItsPlaceOrByItsText) {
  using E = MasterEdit;
  const struct {
    const char* what;
    std::vector<std::string> entries;
    std::vector<MasterEdit> edits;
    std::vector<std::string> want;
    size_t capacity = 5;
  } cases[] = {
      {"add at the end", {"a"}, {{E::kAdd, 0, "", "n"}}, {"a", "n"}},
      {"add to a full list is dropped", {"a", "b"}, {{E::kAdd, 0, "", "n"}}, {"a", "b"}, 2},
      {"change at its place", {"x", "x"}, {{E::kChange, 2, "x", "y"}}, {"x", "y"}},
      {"change of a moved entry", {"new", "a", "b"}, {{E::kChange, 2, "b", "B"}}, {"new", "a", "B"}},
      {"delete of a moved entry", {"new", "a", "b"}, {{E::kDelete, 1, "a", ""}}, {"new", "b"}},
      {"an entry gone is left alone", {"a"}, {{E::kDelete, 1, "gone", ""}, {E::kChange, 1, "gone", "z"}}, {"a"}},
      {"in order", {"a", "b"}, {{E::kDelete, 1, "a", ""}, {E::kChange, 1, "b", "c"}, {E::kAdd, 0, "", "d"}},
       {"c", "d"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> entries = c.entries;
    ReplayEdits(entries, c.capacity, c.edits);
    EXPECT_EQ(entries, c.want) << c.what;
  }
}

}  // namespace
}  // namespace edit
