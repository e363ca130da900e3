#include "app/settings_screen.h"

#include <sys/stat.h>

#include "app/menu_bar.h"
#include "browse/list_view.h"
#include "session/taken_files.h"
#include "store/files.h"
#include "store/typed_name.h"
#include "tui/pick_list.h"
#include "text/sjis.h"
#include "text/text.h"
#include "text/whole_chars.h"
#include "tui/window.h"

namespace app {

using text::sjis::Sj;

std::array<std::string, kSettingItems> SettingItems(const config::Settings& s) {
  const std::array<std::string, kSettingItems> values = {
      s.mizoran_file,
      s.janru_file,
      s.book_file,
      s.zairyou_file,
      Sj(s.alarm == "ON" ? u8"ON    :鳴らす" : u8"OFF   :鳴らさない"),
      Sj(s.learn == "ON" ? u8"ON    :行なう" : u8"OFF   :行なわない"),
      // Only "MONO" shows as MONO: an empty DISPLAY reads as colour here.
      Sj(s.display == "MONO" ? u8"MONO  :モノクロ" : u8"COLOR :カラー"),
      Sj(s.fep == "ON" ? u8"ON    :起動する" : u8"OFF   :起動しない"),
  };
  static const std::array<std::u8string_view, kSettingItems> labels = {
      u8"＊献立ﾃﾞｰﾀﾌｧｲﾙ         ", u8"  ｼﾞｬﾝﾙﾃﾞｰﾀﾌｧｲﾙ名      ", u8"  ﾌﾞｯｸﾃﾞｰﾀﾌｧｲﾙ名       ",
      u8"  材料ﾃﾞｰﾀﾌｧｲﾙ名       ", u8"  警告音設定           ", u8"  選択学習機能         ",
      u8"  ディスプレイの設定   ", u8"  日本語ＦＥＰ自動起動 ",
  };
  std::array<std::string, kSettingItems> items;
  for (size_t i = 0; i < items.size(); ++i)
    items[i] = text::Fit(Sj(labels[i]) + values[i], kSettingItemWidth);
  return items;
}

std::string FileNameProblem(const std::string& name, const std::vector<TakenFile>& taken) {
  if (!store::IsCleanName(name)) return Sj(u8"ファイル名に使えない文字があります.");
  if (!store::FitsOnDisk(name)) return Sj(u8"名前が長すぎます.");
  const std::string path = store::HostPath(name);
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return name + Sj(u8" はファイルではありません.");
  for (const TakenFile& t : taken)
    if (store::SameFile(path, t.path)) return t.message;
  return "";
}

std::string DishFileProblem(const std::string& name) {
  const std::string path = store::HostPath(name);
  if (store::KindOf(path) != store::FileKind::kRegular) return "";
  try {
    store::DishTable::CheckFile(path);
  } catch (const store::StoreError& e) {
    return name + ": " + text::sjis::FromUtf8(e.reason()).value_or(e.reason());
  }
  return "";
}

void SetColourSlots(session::Program& p) {
  p.palette.Set(p.settings.display);
  p.windows.SetColours(tui::WindowColoursFor(p.palette));
}

namespace {

const std::u8string_view kTitle = u8"[環境設定]";

// Items 1 to 4: a file name typed in a prompt box. Only a real change is taken: ESC, a name of
// blanks only and RET on the name unchanged keep the setting; a name that cannot be used is
// refused with the reason. The whole name is edited; the field shows twelve places of it, as
// the list shows it cut.
void AskFileName(session::Program& p, int item) {
  config::Settings& s = p.settings;
  std::string* const settings[] = {&s.mizoran_file, &s.janru_file, &s.book_file, &s.zairyou_file};
  static const std::u8string_view labels[] = {u8"献立ﾃﾞｰﾀﾌｧｲﾙ名", u8"ｼﾞｬﾝﾙﾃﾞｰﾀﾌｧｲﾙ名",
                                              u8"ﾌﾞｯｸﾃﾞｰﾀﾌｧｲﾙ名", u8"材料ﾃﾞｰﾀﾌｧｲﾙ名"};
  std::string& setting = *settings[item - 1];

  constexpr int kFieldPlaces = 12;
  const std::string current = text::FitWhole(text::Trim(setting), store::kTypedNameBytes);
  const std::string typed = tui::PromptBox(p.windows, 8, 50, 20, kFieldPlaces, store::kTypedNameBytes,
                                           current, Sj(labels[item - 1]), Sj(u8"ESC:戻る"));
  if (text::Trim(typed).empty() || typed == current) return;
  // "~/" is the home folder, kept as the folder it is when the run starts elsewhere.
  const std::string name = store::ExpandHome(text::Trim(typed));

  // No setting may name the configuration, and no master list the dishes: the list would
  // be written over them. The dish file may of course be the one in use. The dish file named
  // for the next start counts too: start-up refuses a database that is a master list, and
  // the run after this one would not start.
  using session::Taken;
  std::vector<TakenFile> taken;
  for (const session::TakenFile& t : session::TakenFiles(p)) {
    const char8_t* why = nullptr;
    switch (t.what) {
      case Taken::kConfiguration: why = u8" は環境設定ファイルです."; break;
      case Taken::kJanruList: why = item == 1 ? u8" はジャンルデータファイルです." : nullptr; break;
      case Taken::kBookList: why = item == 1 ? u8" はブックデータファイルです." : nullptr; break;
      case Taken::kZairyouList: why = item == 1 ? u8" は材料データファイルです." : nullptr; break;
      case Taken::kOpenDatabase: why = item == 1 ? nullptr : u8" は使用中の献立データファイルです."; break;
      case Taken::kNextDatabase: why = item == 1 ? nullptr : u8" は次回起動時の献立データファイルです."; break;
    }
    if (why != nullptr) taken.push_back({t.path, name + Sj(why)});
  }
  std::string problem = FileNameProblem(name, taken);
  // Every later start would fail on a file that is not a dish database; a missing one is
  // made at the next start.
  if (problem.empty() && item == 1) problem = DishFileProblem(name);
  if (!problem.empty()) {
    p.msg.Acknowledge(problem, 24);
    return;
  }
  setting = name;
  s.set_keys |= config::KeyBit(static_cast<size_t>(item - 1));
}

// Items 5 to 8: a choice of two, opened on the first whatever the setting.
void ChooseSwitch(session::Program& p, int item) {
  struct Choice {
    std::string config::Settings::*setting;
    std::u8string_view title, option1, option2;
    const char *value1, *value2;
  };
  static const Choice choices[] = {
      {&config::Settings::alarm, u8"10 警告音設定", u8"　ON  : 鳴らす　　　", u8"　OFF : 鳴らさない　", "ON", "OFF"},
      {&config::Settings::learn, u8"10 学習機能設定", u8"　ON  : 行なう　　　", u8"　OFF : 行なわない　", "ON", "OFF"},
      {&config::Settings::display, u8"10 ディスプレイ", u8"　MONO  : モノクロ　", u8"　COLOR : カラー　　", "MONO", "COLOR"},
      {&config::Settings::fep, u8"10 日本語ＦＥＰ", u8"　ON  : 自動起動する　　", u8"　OFF : 自動起動しない　", "ON", "OFF"},
  };
  const Choice& c = choices[item - 5];
  const std::vector<std::string> options = {Sj(c.option1), Sj(c.option2)};
  const int width = static_cast<int>(options[0].size());
  p.windows.Open(2, 7, 70 - width, width, false, "ze", 0, 12);
  const tui::PickResult r = tui::RunPickList(p.windows, p.msg, options, options, Sj(c.title), Sj(u8"01ESC:戻る "));
  p.windows.Close();
  if (r.ending == 'e') return;
  p.settings.*c.setting = r.index == 1 ? c.value1 : c.value2;
  p.settings.set_keys |= config::KeyBit(static_cast<size_t>(item - 1));
  if (item == 7) {
    SetColourSlots(p);
    // The title bar takes the new colours at once; the list window is drawn anew by its
    // next run, and everything else when the screen closes.
    p.msg.SubScreenTitle(Sj(kTitle));
  }
}

}  // namespace

session::Outcome SettingsScreen(session::Program& p) {
  p.msg.SubScreenTitle(Sj(kTitle));
  static const std::u8string_view hint_texts[kSettingItems] = {
      u8"献立データファイル名を設定します.",
      u8"ジャンルデータファイル名を設定します.",
      u8"ブックデータファイル名を設定します.",
      u8"材料データファイル名を設定します.",
      u8"注意を促す時に警告音を鳴らすか設定します.",
      u8"最後に入力した項目を先頭にするか設定します.",
      u8"使用するディスプレイの種類を設定します.",
      u8"文字入力時に日本語ＦＥＰを自動起動するか設定します.",
  };
  std::vector<std::string> hints;
  for (std::u8string_view h : hint_texts) hints.push_back("10 " + Sj(h));

  p.windows.Open(kSettingItems, 3, 0, kSettingItemWidth, true, "ze", 24, 12);
  for (;;) {
    const auto items = SettingItems(p.settings);
    const tui::PickResult r = tui::RunPickList(
        p.windows, p.msg, std::vector<std::string>(items.begin(), items.end()), hints,
        Sj(u8"10 設定項目選択（＊印は次回起動時から有効）"), Sj(u8"01↑↓:移動 RET:選択 ESC:設定終了 "));
    if (r.ending == 'e') break;
    if (r.index <= 4)
      AskFileName(p, r.index);
    else
      ChooseSwitch(p, r.index);
  }
  p.windows.Close();
  p.msg.ClearLines(1, 24);
  DrawMenuBar(p);
  browse::DrawListRows(p);
  return session::Outcome::kRedrawFrame;
}

}  // namespace app
