#include "exchange/csv_commands.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "browse/build_dish_list.h"
#include "exchange/import_lists.h"
#include "support/dish_fixture.h"
#include "support/temp_dir.h"
#include "tui/script.h"
#include "tui/script_console.h"
#include "text/sjis.h"
#include "text/text.h"

namespace exchange {
namespace {

using testing_support::RawDish;
using testing_support::TempDir;
using text::sjis::Sj;

// One run of a command over the script console, in the test's own folder.
struct Session {
  explicit Session(std::vector<tui::ScriptStep> steps) : con(std::move(steps), std::nullopt, false, out) {}
  std::ostringstream out;
  tui::ScriptConsole con;
  session::Program p{con};
  // The snapshots taken, as UTF-8 text.
  std::string Shown() const { return out.str(); }
};

class CsvCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store::DishTable::Create("MIZORAN.MIZ");
    store::DishTable table("MIZORAN.MIZ");
    for (const store::Dish& d : dishes_) table.Insert(d);
  }

  // Runs the command with these keys; the keys must be enough for it to end.
  std::unique_ptr<Session> Run(session::Command command, const std::string& keys) {
    std::vector<tui::ScriptStep> steps;
    std::string error;
    EXPECT_TRUE(tui::ParseScript(keys, steps, error)) << error;
    auto s = std::make_unique<Session>(std::move(steps));
    s->con.Init();
    s->p.palette.Set("COLOR");
    s->p.settings.display = "COLOR";
    config::ApplyDefaults(s->p.settings);
    if (!next_database_.empty()) s->p.settings.mizoran_file = next_database_;
    s->p.table = std::make_unique<store::DishTable>("MIZORAN.MIZ");
    s->p.record_count = s->p.table->Count();
    s->p.conditions = conditions_;
    browse::BuildDishList(s->p, 24);
    s->con.StartInput();
    try {
      command(s->p);
    } catch (const tui::InputEnded&) {
      ADD_FAILURE() << "the command was still waiting for a key:\n" << s->Shown();
    }
    return s;
  }

  TempDir dir_{true};
  std::string next_database_;  // MIZORANFILE set on the settings screen for the next start
  std::vector<store::Dish> dishes_ = {RawDish(3, "one", "soup"), RawDish(57, "two", "main")};
  store::Conditions conditions_;
};

TEST_F(CsvCommandTest, ExportRefusesFilesItWouldDestroyOrCouldNotName) {
  dir_.Write("MIZORAN.CFG", "ALARM = OFF\r\n");
  ASSERT_EQ(::link("MIZORAN.MIZ", "LINKED.MIZ"), 0);
  std::filesystem::create_directory("SUB");
  const std::string database = dir_.Read("MIZORAN.MIZ");
  // The master lists, reached by their names, in other case, by a link and by a hard link;
  // the dish file named for the next start, which need not exist yet.
  const char* lists[] = {"MIZORAN.JAN", "MIZORAN.BOO", "MIZORAN.ZAI"};
  for (const char* list : lists) dir_.Write(list, std::string(list) + "\r\n");
  ASSERT_EQ(::symlink("MIZORAN.BOO", "BOOKS.LNK"), 0);
  ASSERT_EQ(::link("MIZORAN.ZAI", "HARD.ZAI"), 0);
  next_database_ = "NEXT.MIZ";
  struct Case {
    const char* name;
    std::string keys;
    const char* message;
  };
  const Case cases[] = {
      {"the open database", "\"MIZORAN.MIZ\"", "MIZORAN.MIZ は使用中の献立データファイルです."},
      {"a hard link to it", "\"LINKED.MIZ\"", "LINKED.MIZ は使用中の献立データファイルです."},
      {"the configuration", "\"MIZORAN.CFG\"", "MIZORAN.CFG は環境設定ファイルです."},
      {"its temporary file, not there", "\"MIZORAN.CFB\"", "MIZORAN.CFB は環境設定ファイルです."},
      {"the ingredient list", "\"MIZORAN.ZAI\"", "MIZORAN.ZAI は材料の一覧ファイルです."},
      {"the genre list in other case", "\"mizoran.jan\"", "mizoran.jan はジャンルの一覧ファイルです."},
      {"a link to the book list", "\"BOOKS.LNK\"", "BOOKS.LNK はブックの一覧ファイルです."},
      {"a hard link to the ingredient list", "\"HARD.ZAI\"", "HARD.ZAI は材料の一覧ファイルです."},
      {"the next dish file", "\"NEXT.MIZ\"", "NEXT.MIZ は次に開く献立データファイルです."},
      {"a folder", "\"SUB\"", "SUB はファイルではありません."},
      // The editor takes no control byte, but a pair of bytes that is no character.
      {"no Shift-JIS character", "\"A\" <RAW 85 40> \"B\"", "ファイル名に使えない文字があります."},
  };
  for (const Case& c : cases) {
    // Refused, then asked again with the name kept; ESC leaves.
    const auto s = Run(ExportCsv, "<CLR> " + c.keys + " <RET> <SNAP> <RET> <SNAP> <ESC>");
    EXPECT_NE(s->Shown().find(c.message), std::string::npos) << c.name << "\n" << s->Shown();
    EXPECT_NE(s->Shown().find("出力するファイル名を入力してください."), std::string::npos) << c.name;
  }
  EXPECT_TRUE(dir_.Read("MIZORAN.MIZ") == database);
  EXPECT_EQ(dir_.Read("MIZORAN.CFG"), "ALARM = OFF\r\n");
  EXPECT_FALSE(dir_.Exists("MIZORAN.CFB"));
  for (const char* list : lists) EXPECT_EQ(dir_.Read(list), std::string(list) + "\r\n");
  EXPECT_FALSE(dir_.Exists("NEXT.MIZ"));
}

TEST_F(CsvCommandTest, ExportAsksBeforeReplacingAndKeepsTheOldFileOnFailure) {
  dir_.Write("OUT.CSV", "old");
  // ESC at the question goes back to the prompt; ESC there ends.
  Run(ExportCsv, "<CLR> \"OUT.CSV\" <RET> <ESC> <ESC>");
  EXPECT_EQ(dir_.Read("OUT.CSV"), "old");

  // The file cannot grow past 10 bytes: the write fails, and the old file stays whole.
  struct rlimit old_limit;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  struct rlimit small = old_limit;
  small.rlim_cur = 10;
  const auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const auto failed = Run(ExportCsv, "<CLR> \"OUT.CSV\" <RET> <RET> <SNAP> <RET>");
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  ::signal(SIGXFSZ, old_handler);
  EXPECT_NE(failed->Shown().find("OUT.CSV を書き込めません"), std::string::npos) << failed->Shown();
  EXPECT_EQ(dir_.Read("OUT.CSV"), "old");
  for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
    EXPECT_FALSE(store::IsTemporaryName(e.path().filename().string())) << "left " << e.path();

  Run(ExportCsv, "<CLR> \"OUT.CSV\" <RET> <RET>");
  EXPECT_EQ(dir_.Read("OUT.CSV"), "one,soup,,0,0,0,,,,,,,,\r\ntwo,main,,0,0,0,,,,,,,,\r\n");
}

// The file is replaced by a rename, which the folder allows even where the file itself says
// no: a write-protected file is refused, as writing into it would be; by whoever runs the
// tests (root too, whom access() lets write anything) and by an unprivileged user.
TEST_F(CsvCommandTest, ExportLeavesAWriteProtectedFileWhole) {
  dir_.Write("KEEP.CSV", "mine");
  ASSERT_EQ(::chmod("KEEP.CSV", 0444), 0);
  const auto as_we_are = Run(ExportCsv, "<CLR> \"KEEP.CSV\" <RET> <SNAP> <RET> <ESC>");
  EXPECT_NE(as_we_are->Shown().find("KEEP.CSV を書き込めません(書き込みが許可されていません)"), std::string::npos)
      << "euid " << ::geteuid() << ": " << as_we_are->Shown();
  EXPECT_EQ(dir_.Read("KEEP.CSV"), "mine");
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0777), 0);
  ASSERT_EQ(::chmod("MIZORAN.MIZ", 0666), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
    const auto s = Run(ExportCsv, "<CLR> \"KEEP.CSV\" <RET> <SNAP> <RET> <ESC>");
    const bool told = s->Shown().find("KEEP.CSV を書き込めません(書き込みが許可されていません)") != std::string::npos;
    ::_exit(told ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(dir_.Read("KEEP.CSV"), "mine");
}

// As on the original file system, a name finds its file whatever the case of its letters:
// the export asks before replacing it and writes no second file beside it.
TEST_F(CsvCommandTest, TypedNamesFindTheirFilesIgnoringCase) {
  dir_.Write("out.csv", "old");
  const auto asked = Run(ExportCsv, "<CLR> \"OUT.CSV\" <RET> <SNAP> <RET>");
  EXPECT_NE(asked->Shown().find("上書きしてもいいですか."), std::string::npos) << asked->Shown();
  EXPECT_EQ(dir_.Read("out.csv"), "one,soup,,0,0,0,,,,,,,,\r\ntwo,main,,0,0,0,,,,,,,,\r\n");
  EXPECT_FALSE(dir_.Exists("OUT.CSV"));

  const auto imported = Run(ImportCsv, "<CLR> \"Out.Csv\" <RET> <ESC>");  // ESC: the genres stay out of the list
  EXPECT_EQ(imported->p.table->Count(), 4);
}

TEST_F(CsvCommandTest, ExportOfAnEmptyListWritesNothing) {
  conditions_.janru = text::Fit("none", 20);
  const auto s = Run(ExportCsv, "<SNAP> <RET>");
  EXPECT_NE(s->Shown().find("データがありません."), std::string::npos) << s->Shown();
  EXPECT_FALSE(dir_.Exists("MIZORAN.CSV"));
}

TEST_F(CsvCommandTest, ImportAsksAgainForAMissingFileOrAFolder) {
  std::filesystem::create_directory("SUB");
  const auto s = Run(ImportCsv, "<CLR> \"NONE.CSV\" <RET> <SNAP> <RET> <CLR> \"SUB\" <RET> <SNAP> <RET> <ESC>");
  EXPECT_NE(s->Shown().find("そのファイルはありません."), std::string::npos) << s->Shown();
  EXPECT_NE(s->Shown().find("SUB はファイルではありません."), std::string::npos) << s->Shown();
  EXPECT_EQ(s->p.table->Count(), 2);
  // Left by ESC: the cursor still goes to the last entry.
  EXPECT_EQ(s->p.current_entry(), 2);
}

TEST_F(CsvCommandTest, ImportAddsTheDishesOrNoneAndGoesToTheLastEntry) {
  dir_.Write("BAD.CSV", "a,,,1,2,3,,,,,,,,\r\nb,,,1,2,3x,,,,,,,,\r\n");
  const auto bad = Run(ImportCsv, "<CLR> \"BAD.CSV\" <RET> <SNAP> <RET>");
  EXPECT_NE(bad->Shown().find("2件目(2行目)のｶﾛﾘｰが数値ではありません. 何も入力しません."),
            std::string::npos)
      << bad->Shown();
  EXPECT_EQ(bad->p.table->Count(), 2);

  // The offered name with its trailing blank names MIZORAN.CSV.
  dir_.Write("MIZORAN.CSV", Sj(u8"肉じゃが,和食,,24,40,450,261201,,,,,,,甘め") + "\r\n" +
                                "\"x,y\",soup,,,,,,,,,,,,\r\n\x1A");
  const auto good = Run(ImportCsv, "<RET> <ESC>");  // ESC: the new genres stay out of the list
  const session::Program& p = good->p;
  EXPECT_EQ(p.record_count, 4);
  EXPECT_EQ(p.list.numbers(), (std::vector<int>{3, 57, 58, 59}));
  EXPECT_EQ(p.current_entry(), 4);
  EXPECT_EQ(p.detail.name, text::Fit("x,y", 30));
  p.table->FindByNumber(58);
  EXPECT_EQ(p.table->Read().mizoran, text::Fit(Sj(u8"肉じゃが"), 30));
}

// Files whose lines end in a CR alone (the old system's text reads ended a line at its CR)
// are read line by line, not as one line whose items run into each other.
TEST_F(CsvCommandTest, ImportReadsLinesEndedByACarriageReturnAlone) {
  dir_.Write("CR.CSV", "a,,,1,2,3,,,,,,,,m\rb,,,4,5,6,,,,,,,,n\r");
  const auto s = Run(ImportCsv, "<CLR> \"CR.CSV\" <RET>");
  const session::Program& p = s->p;
  ASSERT_EQ(p.list.numbers(), (std::vector<int>{3, 57, 58, 59})) << s->Shown();
  p.table->FindByNumber(59);
  const store::Dish b = p.table->Read();
  EXPECT_EQ(b.mizoran, text::Fit("b", 30));
  EXPECT_EQ(b.page, 4);
  EXPECT_EQ(b.memo, text::Fit("n", 70));
}

// The end-of-file byte 1A ends the text, as on the old system, wherever the editor that wrote
// it put the line ends: what follows it is no dish, and when it is more than line ends, the
// import says it was not read.
TEST_F(CsvCommandTest, ImportStopsAtTheEndOfFileByte) {
  dir_.Write("EOF.CSV", "a,,,1,2,3,,,,,,,,m\r\n\x1A\r\n\x1A");
  const auto s = Run(ImportCsv, "<CLR> \"EOF.CSV\" <RET>");
  EXPECT_EQ(s->p.list.numbers(), (std::vector<int>{3, 57, 58})) << s->Shown();

  dir_.Write("EOF.CSV", "b,,,,,,,,,,,,,\r\n\x1A" "c,,,,,,,,,,,,,\r\n");
  const auto told = Run(ImportCsv, "<CLR> \"EOF.CSV\" <RET> <SNAP> <RET>");
  EXPECT_NE(told->Shown().find("1A の後ろは読みませんでした."), std::string::npos) << told->Shown();
  EXPECT_EQ(told->p.list.numbers(), (std::vector<int>{3, 57, 58, 59})) << told->Shown();
}

// After the dishes are in: the columns left out, the dishes whose ingredients were cut, then
// one question for the genres, books and ingredients new to their lists, each on row 24 in
// that order.
TEST_F(CsvCommandTest, ImportOffersWhatTheNewDishesBringForTheLists) {
  auto padded = [](const char8_t* s, int width) { return text::Fit(Sj(s), width); };
  dir_.Write("MIZORAN.JAN", padded(u8"和食", 20) + "\r\n");
  std::string ingredients;
  for (int i = 0; i < 998; ++i) ingredients += text::Fit("z" + std::to_string(i), 20) + "\r\n";
  dir_.Write("MIZORAN.ZAI", ingredients);
  dir_.Write("KONDATE.CSV", Sj(u8"料理名,分類,出典,材料,評価\r\n"
                               "a,和食,基本,卵、ねぎ,★\r\n"
                               "b,洋食,,卵、牛乳、a、b、c、d、e,\r\n"));
  const auto s = Run(ImportCsv, "<CLR> \"KONDATE.CSV\" <RET> <SNAP> <RET> <SNAP> <RET> <SNAP> <RET> <SNAP> <RET>");
  const std::string shown = s->Shown();
  const char* const said[] = {"[RET:確認] 使わなかった列: 評価.",
                              "[RET:確認] 1件の献立は材料が 6 つを超えたため 7 つ目から入れていません.",
                              "新しいジャンル 1, ブック 1, 材料 7 を一覧に加えますか. RET:はい ESC:いいえ",
                              "[RET:確認] 材料 5 件は一覧がいっぱいのため加えませんでした."};
  size_t at = 0;
  for (const char* text : said) {
    const size_t found = shown.find(text, at);
    ASSERT_NE(found, std::string::npos) << text << "\n" << shown;
    at = found;
  }
  EXPECT_EQ(s->p.table->Count(), 4);
  // Added at the end of each list, padded as the entry form adds them, each once.
  EXPECT_EQ(dir_.Read("MIZORAN.JAN"), padded(u8"和食", 20) + "\r\n" + padded(u8"洋食", 20) + "\r\n");
  EXPECT_EQ(dir_.Read("MIZORAN.BOO"), padded(u8"基本", 30) + "\r\n");
  EXPECT_EQ(dir_.Read("MIZORAN.ZAI"), ingredients + padded(u8"卵", 20) + "\r\n" + padded(u8"ねぎ", 20) + "\r\n");

  // ESC leaves the lists as they are; a kind with nothing new is not in the question.
  dir_.Write("MORE.CSV", Sj(u8"献立,ジャンル,ブック\r\nc,中華,基本\r\n"));
  const auto declined = Run(ImportCsv, "<CLR> \"MORE.CSV\" <RET> <SNAP> <ESC>");
  EXPECT_NE(declined->Shown().find("新しいジャンル 1 を一覧に加えますか."), std::string::npos) << declined->Shown();
  EXPECT_EQ(dir_.Read("MIZORAN.JAN"), padded(u8"和食", 20) + "\r\n" + padded(u8"洋食", 20) + "\r\n");
  EXPECT_EQ(declined->p.table->Count(), 5);
}

// One notice for the lists that had no room, or one a list where the counts make it too long
// for row 24.
TEST(FullListsNotices, OneNoticeWhereItFitsElseOneAList) {
  auto utf8 = [](const std::vector<std::string>& sjis) {
    std::vector<std::string> out;
    for (const std::string& s : sjis) {
      EXPECT_LE(s.size(), 69u) << text::sjis::ToUtf8(s);
      out.push_back(text::sjis::ToUtf8(s));
    }
    return out;
  };
  EXPECT_TRUE(FullListsNotices({}).empty());
  EXPECT_EQ(utf8(FullListsNotices({Sj(u8"材料 5 件")})),
            std::vector<std::string>{"材料 5 件は一覧がいっぱいのため加えませんでした."});
  EXPECT_EQ(utf8(FullListsNotices({Sj(u8"ジャンル 2 件"), Sj(u8"材料 5 件")})),
            std::vector<std::string>{"ジャンル 2 件, 材料 5 件は一覧がいっぱいのため加えませんでした."});
  EXPECT_EQ(utf8(FullListsNotices({Sj(u8"ジャンル 9700 件"), Sj(u8"ブック 9700 件"), Sj(u8"材料 58994 件")})),
            (std::vector<std::string>{"ジャンル 9700 件は一覧がいっぱいのため加えませんでした.",
                                      "ブック 9700 件は一覧がいっぱいのため加えませんでした.",
                                      "材料 58994 件は一覧がいっぱいのため加えませんでした."}));
}

TEST(UnusedColumnsNotice, NamesWhatFitsThenEndsInAnEllipsis) {
  struct Case {
    std::vector<std::string> names;
    std::string notice;
  };
  const std::string long_name(60, 'x');
  const Case cases[] = {
      {{"URL"}, "使わなかった列: URL."},
      {{"評価", "URL"}, "使わなかった列: 評価, URL."},
      // 69 bytes after "[RET:確認] ": the names that fit, then the list cut.
      {{std::string(45, 'a'), "bbbbb"}, "使わなかった列: " + std::string(45, 'a') + ", bbbbb."},
      {{std::string(45, 'a'), "bbbbbb"}, "使わなかった列: " + std::string(45, 'a') + ", …"},
      {{long_name}, "使わなかった列: " + std::string(51, 'x') + "…"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names;
    for (const std::string& n : c.names) names.push_back(Sj(n));
    const std::string notice = UnusedColumnsNotice(names);
    EXPECT_EQ(text::sjis::ToUtf8(notice), c.notice);
    EXPECT_LE(notice.size(), 69u) << c.notice;
  }
}

}  // namespace
}  // namespace exchange
