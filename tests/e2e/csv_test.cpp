// CSV import and export from the F4 menu: the sub-screen and its prompt, the bytes written,
// the dishes read, and the refusals that keep the table whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e.h"

namespace e2e {
namespace {

// The letters of the F4 menu's entries run them, wherever its cursor was left.
const std::string kImport = "<F4> \"B\" ";
const std::string kExport = "<F4> \"C\" ";

bool StartsWith(const std::string& row, const std::string& start) { return row.rfind(start, 0) == 0; }

std::string SampleCsv() {
  const std::string path = std::string(BANSAN_SOURCE_DIR) + "/samples/MIZORAN.CSV";
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(CsvExport, SubScreenPromptAndTheBytesOfTheListedDishes) {
  Folder f;
  f.Dishes({MakeDish(1, "  肉じゃが ", "和食", "家庭料理の基本", 12, 30, 0, {"じゃがいも", "牛肉"}),
            MakeDish(4, "ﾐﾈｽﾄﾛｰﾈ", "汁物", "", -3, 40, 180, {"トマト"}, "261201", "野菜たっぷり, 翌日も"),
            MakeDish(9, "\"引用\"", "", "", 0, 0, 0, {}, "   512", "改行\x1Aの後")});
  Result run = f.Script("<DOWN> " + kExport + "<SNAP> <RET> <SNAP>");
  ASSERT_EQ(run.status, 0) << run.err;

  const Snapshot& prompt = run.snaps[0];
  EXPECT_EQ(prompt.Row(1), std::string(35, ' ') + "ＣＳＶ出力");
  // The box from row 9, column 29 to row 11, column 51, its field at column 31.
  EXPECT_EQ(prompt.Row(9).substr(28), " ﾌｧｲﾙ名");
  EXPECT_EQ(prompt.Row(10).substr(28), "█ MIZORAN.CSV         █");
  EXPECT_EQ(prompt.Row(11).substr(28), std::string(14, ' ') + "ESC:戻る");
  EXPECT_EQ(prompt.Row(24), std::string(22, ' ') + "出力するファイル名を入力してください.");

  // Texts trimmed; a text with a comma or a double quote quoted so it stays one item, its
  // quotes doubled; an end-of-file byte, which would end the file, written as a blank (and the
  // export says so).
  EXPECT_EQ(f.dir().Read("MIZORAN.CSV"),
            Sjis("肉じゃが,和食,家庭料理の基本,12,30,0,,じゃがいも,牛肉,,,,,\r\n"
                 "ﾐﾈｽﾄﾛｰﾈ,汁物,,-3,40,180,261201,トマト,,,,,,\"野菜たっぷり, 翌日も\"\r\n"
                 "\"\"\"引用\"\"\",,,0,0,0,512,,,,,,,改行 の後\r\n"));
  const Snapshot& done = run.snaps[1];
  EXPECT_NE(done.Row(24).find("1件の献立は改行か 1A を含むため元どおりには読み戻せません."),
            std::string::npos)
      << done.Row(24);
  // The list comes back with the cursor where it was, and the menu bar.
  Result after = f.Script("<DOWN> " + kExport + "<RET> <RET> <RET> <SNAP>");
  EXPECT_TRUE(StartsWith(after.snaps[0].Row(1), " [menu]")) << after.snaps[0].Row(1);
  EXPECT_TRUE(StartsWith(after.snaps[0].Row(19), " 献立[ﾐﾈｽﾄﾛｰﾈ ")) << after.snaps[0].Row(19);
}

TEST(CsvExport, OnlyTheDishesOfTheGenreCondition) {
  Folder f;
  f.WriteSjisLines("MIZORAN.JAN", {"和食", "洋食"});
  f.Dishes({MakeDish(1, "肉じゃが", "和食"), MakeDish(2, "オムライス", "洋食"),
            MakeDish(3, "グラタン", "洋食"), MakeDish(5, "筑前煮", "和食")});
  Result run = f.Script("\"J\" \"B\" " + kExport + "<CLR> \"YOU.CSV\" <RET>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(f.dir().Read("YOU.CSV"), Sjis("オムライス,洋食,,0,0,0,,,,,,,,\r\nグラタン,洋食,,0,0,0,,,,,,,,\r\n"));
}

TEST(CsvImport, NumbersAfterTheHighestAndShowsTheLastEntry) {
  Folder f;
  f.Dishes({MakeDish(3, "冷奴"), MakeDish(57, "豚汁")});
  f.dir().Write("MIZORAN.CSV", Sjis("肉じゃが,和食,家庭料理の基本,24,40,450,261201,じゃがいも,,,,,,甘め\r\n"
                                    "親子丼,丼もの,,8,20,650,,鶏肉,卵,,,,,\r\n"));
  // ESC: the genres and the book stay out of their lists.
  Result run = f.Script(kImport + "<SNAP> <RET> <ESC> <SNAP>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.snaps[0].Row(1), std::string(35, ' ') + "ＣＳＶ入力");
  EXPECT_EQ(run.snaps[0].Row(24), std::string(22, ' ') + "入力するファイル名を入力してください.");
  const Snapshot& list = run.snaps[1];
  EXPECT_EQ(list.Row(3).substr(0, 7), "    3. ");
  EXPECT_TRUE(StartsWith(list.Row(5), "   58. 肉じゃが ")) << list.Row(5);
  EXPECT_TRUE(StartsWith(list.Row(6), "   59. 親子丼 ")) << list.Row(6);
  EXPECT_NE(list.Row(16).find("[   4/   4]"), std::string::npos) << list.Row(16);
  EXPECT_TRUE(StartsWith(list.Row(19), " 献立[親子丼 ")) << list.Row(19);
}

// The demo's 60 dishes, memos with commas among them, come back byte for byte.
TEST(CsvImport, SixtyDishesGoOutAsTheyCameIn) {
  Folder f;
  const std::string sample = SampleCsv();
  ASSERT_FALSE(sample.empty());
  f.dir().Write("SAMPLE.CSV", sample);
  Result run = f.Script(kImport + "<CLR> \"SAMPLE.CSV\" <RET> <ESC> " + kExport + "<CLR> \"BACK.CSV\" <RET> <SNAP>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(f.dir().Read("BACK.CSV") == sample);
  EXPECT_NE(run.snaps[0].Row(16).find("[  60/  60]"), std::string::npos) << run.snaps[0].Row(16);
}

TEST(CsvImport, QuotedItemsAndTextsCutToTheirColumns) {
  Folder f;
  f.dir().Write("IN.CSV", Sjis("\"煮物, 炊き合わせ\"は捨てる,  和食,"
                               "とても長い名前の料理の本をここに書いておく本,1.5,2.5,-0.5,930512,"
                               "\"a,b\",c,,,,,\"" + std::string(75, 'm') + "\"\r\n"));
  Result run = f.Script(kImport + "<CLR> \"IN.CSV\" <RET> <ESC> <SNAP>");
  ASSERT_EQ(run.status, 0) << run.err;
  const Snapshot& s = run.snaps[0];
  EXPECT_EQ(s.Row(19), " 献立[煮物, 炊き合わせ" + std::string(14, ' ') + "] ｼﾞｬﾝﾙ[和食" + std::string(16, ' ') +
                           "] 最終[930512]");
  // Halves go to the even neighbour: 1.5 is 2, 2.5 is 2, -0.5 is 0.
  EXPECT_EQ(s.Row(20), " ﾌﾞｯｸ[とても長い名前の料理の本をここ] ﾍﾟｰｼﾞ[   2] 時間[  2] ｶﾛﾘｰ[   0]");
  EXPECT_EQ(s.Row(21), " 材料[a,b                 ] [c                   ] [                    ]");
  EXPECT_EQ(s.Row(23), " 備考[" + std::string(70, 'm') + "]");
}

TEST(CsvImport, FaultyFileOrOneThatWouldPassTheLimitImportsNothing) {
  Folder f;
  std::vector<store::Dish> many;
  for (int n = 1; n <= 9998; ++n) many.push_back(MakeDish(n, "料理"));
  f.Dishes(many);
  const std::string dish = "x,,,,,,,,,,,,,\r\n";
  f.dir().Write("TWO.CSV", dish + dish);
  f.dir().Write("BAD.CSV", "\r\ny,,,12a,,,,,,,,,,\r\n");
  Result run = f.Script(kImport + "<CLR> \"TWO.CSV\" <RET> <SNAP> <RET> " + kImport +
                        "<CLR> \"BAD.CSV\" <RET> <SNAP> <RET> <SNAP>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.snaps[0].Row(24).find("2件目(2行目)で献立が 9999 件を超えます. 何も入力しません."),
            std::string::npos)
      << run.snaps[0].Row(24);
  EXPECT_NE(run.snaps[1].Row(24).find("1件目(2行目)のﾍﾟｰｼﾞが数値ではありません. 何も入力しません."),
            std::string::npos)
      << run.snaps[1].Row(24);
  EXPECT_NE(run.snaps[2].Row(16).find("[9998/9998]"), std::string::npos) << run.snaps[2].Row(16);
}

// A new user's first evening: the household's sheet saved as CSV (the spreadsheet sample:
// UTF-8 after a byte-order mark, a header, dates like 2026/12/01, one 材料 column) goes in,
// its genres, books and ingredients fill the lists, Z offers the ingredients and F5 orders the
// dishes by when they were last cooked.
TEST(CsvImport, TheHouseholdsSpreadsheetFillsTheListsAndTheHistory) {
  Folder f;
  std::ifstream in(std::string(BANSAN_SOURCE_DIR) + "/samples/KONDATE.CSV", std::ios::binary);
  std::ostringstream sample;
  sample << in.rdbuf();
  f.dir().Write("KONDATE.CSV", sample.str());
  Result run = f.Script(kImport + "<CLR> \"KONDATE.CSV\" <RET> <SNAP> <RET> \"Z\" <SNAP> <RET> <SNAP> \"a\" <F5> <SNAP>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.snaps[0].Row(24), "  新しいジャンル 8, ブック 8, 材料 58 を一覧に加えますか. RET:はい ESC:いいえ");
  EXPECT_NE(run.snaps[1].Row(5).find("│鶏もも肉"), std::string::npos) << run.snaps[1].Row(5);
  EXPECT_NE(run.snaps[2].Row(16).find("[   5/  24]"), std::string::npos) << run.snaps[2].Row(16);
  EXPECT_TRUE(StartsWith(run.snaps[2].Row(3), "    1. 鶏の照り焼き ")) << run.snaps[2].Row(3);
  const Snapshot& oldest = run.snaps[3];
  EXPECT_NE(oldest.Row(1).find("ご無沙汰順"), std::string::npos) << oldest.Row(1);
  EXPECT_TRUE(StartsWith(oldest.Row(3), "   17. ざるそば ")) << oldest.Row(3);
  EXPECT_TRUE(oldest.Row(3).ends_with("260810")) << oldest.Row(3);
  EXPECT_TRUE(StartsWith(oldest.Row(4), "   24. 白玉だんご ")) << oldest.Row(4);
  EXPECT_EQ(Sjis("鶏もも肉") + std::string(12, ' ') + "\r\n", f.dir().Read("MIZORAN.ZAI").substr(0, 22));
}

// After a refused file its name is offered again; "~/" is the home folder.
TEST(CsvImport, ARefusedNameIsOfferedAgainAndTildeIsTheHomeFolder) {
  Folder f;
  std::filesystem::create_directories(f.dir().File("Downloads"));
  f.dir().Write("Downloads/kondate.csv", "a,,,1,2,3,,,,,,,,,x\r\n");
  const char* saved = std::getenv("HOME");
  const std::string old_home = saved != nullptr ? saved : "";
  ::setenv("HOME", f.path().c_str(), 1);
  Result refused = f.Script(kImport + "<CLR> \"~/Downloads/kondate.csv\" <RET> <SNAP> <RET> " + kImport +
                            "<SNAP> <ESC> " + kImport + "<SNAP>");
  f.dir().Write("Downloads/kondate.csv", "a,,,1,2,3,,,,,,,,x\r\n");
  Result mended = f.Script(kImport + "<CLR> \"~/Downloads/kondate.csv\" <RET> " + kImport + "<SNAP> <ESC>");
  if (saved != nullptr) {
    ::setenv("HOME", old_home.c_str(), 1);
  } else {
    ::unsetenv("HOME");
  }
  ASSERT_EQ(refused.status, 0) << refused.err;
  EXPECT_NE(refused.snaps[0].Row(24).find("1件目(1行目)の項目が 15 個あります(14 個まで). 何も入力しません."),
            std::string::npos)
      << refused.snaps[0].Row(24);
  // Offered again (the field shows its first twelve places), also after ESC.
  EXPECT_EQ(refused.snaps[1].Row(10).substr(28), "█ ~/Downloads/        █") << refused.snaps[1].Row(10);
  EXPECT_EQ(refused.snaps[2].Row(10).substr(28), "█ ~/Downloads/        █") << refused.snaps[2].Row(10);
  // Once a file went in, the usual name again.
  ASSERT_EQ(mended.status, 0) << mended.err;
  EXPECT_EQ(mended.snaps[0].Row(10).substr(28), "█ MIZORAN.CSV         █") << mended.snaps[0].Row(10);
  EXPECT_NE(mended.Final().Row(16).find("[   1/   1]"), std::string::npos) << mended.Final().Row(16);
}

}  // namespace
}  // namespace e2e
