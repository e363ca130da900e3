/*
 * Draws the menu bar and runs the pull-down menus under it. RunMenu loops over opening a menu's
 * window, letting the user pick, and putting the list screen back, until an entry is run or ESC
 * ends it. RunMenuEntry then turns the chosen entry into a command, by way of the key table or
 * directly, and adjusts its outcome for the main loop. Menu and entry numbers count from 1
 * throughout, and the last choice in each menu is kept in p.menu between openings.
 */
#include "app/menu_bar.h"

#include "app/key_table.h"
#include "app/settings_screen.h"
#include "browse/list_order.h"
#include "browse/list_view.h"
#include "edit/last_cooked.h"
#include "edit/maintenance.h"
#include "exchange/csv_commands.h"
#include "tui/keys.h"
#include "tui/pick_list.h"
#include "text/sjis.h"

namespace app {

using text::sjis::Sj;

namespace {

namespace key = tui::key;

std::vector<Menu> BuildMenus() {
  // The command stays null here; RunMenuEntry looks the key up each time the entry is run.
  auto by_key = [](std::u8string_view label, std::u8string_view help, std::string k) {
    return MenuEntry{Sj(label), Sj(help), std::move(k), nullptr};
  };
  // For commands that have no row in the key table; the empty key makes RunMenuEntry use the
  // pointer.
  auto by_call = [](std::u8string_view label, std::u8string_view help, session::Command command) {
    return MenuEntry{Sj(label), Sj(help), "", command};
  };
  // A fifth menu would need more than kMenus raised: RunMenu accepts only the digits 1 to 4, and
  // p.menu.selection needs a place for it.
  std::vector<Menu> menus(kMenus);
  menus[0] = {Sj(u8"F1:献立"),
              {
                  by_key(u8" 献立ﾃﾞｰﾀ入力 [INS] ", u8"10 新しい献立データを入力します.",
                         key::Special(key::kIns)),
                  by_key(u8" 献立ﾃﾞｰﾀ修正 [RET] ", u8"10 反転表示している献立データを修正します.",
                         key::kRet),
                  by_key(u8" 献立ﾃﾞｰﾀ削除 [DEL] ", u8"10 反転表示している献立データを削除します.",
                         key::Special(key::kDel)),
                  by_key(u8" 献立ﾃﾞｰﾀ並替 [CLR] ",
                         u8"10 献立データを献立名・ジャンル・ブック・ページで並べ替え、Num.を更新します.",
                         key::Special(key::kClr)),
                  by_key(u8" 終了         [ESC] ", u8"10 『晩餐帳簿』を終了する.", key::kEsc),
              }};
  menus[1] = {Sj(u8"F2:表示"),
              {
                  by_key(u8" 献立 指定  [K] ", u8"10 指定した文字列を含む献立のみ表示します.", "K"),
                  by_key(u8" ｼﾞｬﾝﾙ指定  [J] ", u8"10 指定したジャンルの献立のみ表示します.", "J"),
                  by_key(u8" ﾌﾞｯｸ 指定  [B] ", u8"10 指定したブックの献立のみ表示します.", "B"),
                  by_key(u8" 材料 指定  [Z] ", u8"10 指定した材料を使用した献立のみ表示します.", "Z"),
                  by_key(u8" 献立 解除  [k] ", u8"10 献立指定を解除します.", "k"),
                  by_key(u8" ｼﾞｬﾝﾙ解除  [j] ", u8"10 ジャンル指定を解除します.", "j"),
                  by_key(u8" ﾌﾞｯｸ 解除  [b] ", u8"10 ブック指定を解除します.", "b"),
                  by_key(u8" 材料 解除  [z] ", u8"10 材料指定を解除します.", "z"),
                  by_key(u8" 全指定解除 [a] ", u8"10 すべての指定を解除します.", "a"),
              }};
  menus[2] = {Sj(u8"F3:保守"),
              {
                  by_call(u8" ｼﾞｬﾝﾙ保守 ", u8"10 ジャンルの登録/修正/削除します.", edit::MaintainJanru),
                  by_call(u8" ﾌﾞｯｸ 保守 ", u8"10 ブックの登録/修正/削除します.", edit::MaintainBook),
                  by_call(u8" 材料 保守 ", u8"10 材料の登録/修正/削除します.", edit::MaintainZairyou),
              }};
  // The CSV export has no help text; "10" with an empty body keeps row 24 blank instead of
  // leaving the previous entry's text standing.
  menus[3] = {Sj(u8"F4:補助"),
              {
                  by_call(u8" 最終調理日入力 ", u8"10 最後に調理した日付を入力します. YYMMDD形式",
                          edit::EnterLastCooked),
                  by_call(u8" ＣＳＶ入力     ", u8"10 ＣＳＶ形式のデータを入力します.", exchange::ImportCsv),
                  by_call(u8" ＣＳＶ出力     ", u8"10", exchange::ExportCsv),
                  by_call(u8" 環境設定       ", u8"10 各種環境を設定します.", SettingsScreen),
              }};
  return menus;
}

}  // namespace

const Menu& MenuAt(int menu) {
  static const std::vector<Menu> menus = BuildMenus();
  // Menu 0 or 5 makes at() throw std::out_of_range instead of reading past the vector.
  return menus.at(static_cast<size_t>(menu - 1));
}

const std::string& MenuTitle(int menu) { return MenuAt(menu).title; }

void DrawMenuBar(Program& p) {
  p.con.Colour(p.palette.slot[0], p.palette.slot[7]);
  p.con.Locate(1, 2);
  p.con.Print("[menu]");
  p.con.Colour(p.palette.slot[7], p.palette.slot[0]);
  // Two blanks before each title and one after the last give the same text as MarkMenuBar prints,
  // so the titles do not shift when a mark comes or goes.
  for (int m = 1; m <= kMenus; ++m) p.con.Print("  " + MenuTitle(m));
  p.con.Print(" ");
  browse::DrawListMarks(p);
}

void MarkMenuBar(Program& p, int menu) {
  p.con.Colour(p.palette.slot[0], p.palette.slot[7]);
  p.con.Locate(1, 2);
  p.con.Print("[menu]");
  p.con.Colour(p.palette.slot[7], p.palette.slot[0]);
  // With the blank on both sides of each title below, this keeps the columns of DrawMenuBar: two
  // blanks before F1, two between titles, one at the end.
  p.con.Print(" ");
  for (int m = 1; m <= kMenus; ++m) {
    if (m == menu)
      p.con.Colour(p.palette.slot[0], p.palette.slot[7]);
    else
      p.con.Colour(p.palette.slot[7], p.palette.slot[0]);
    p.con.Print(" " + MenuTitle(m) + " ");
  }
}

session::Outcome RunMenu(Program& p, int menu) {
  for (;;) {
    const Menu& m = MenuAt(menu);
    // A reference into the program state, bound anew on each turn, so each menu keeps its own
    // entry.
    int& selection = p.menu.selection[static_cast<size_t>(menu - 1)];
    MarkMenuBar(p, menu);

    std::vector<std::string> labels, helps;
    for (const MenuEntry& e : m.entries) {
      labels.push_back(e.label);
      helps.push_back(e.help);
    }
    // Every menu opens at the same place, row 4 column 5, on the entry chosen last. No menu
    // has more entries than the row limit, so the cursor row is the entry.
    tui::Window& w = p.windows.Open(static_cast<int>(labels.size()), 4, 5,
                                    static_cast<int>(labels[0].size()), true, "1234zelr", 24, 12);
    w.cursor_row = selection;
    const tui::PickResult r =
        tui::RunPickList(p.windows, p.msg, labels, helps, "10 [" + m.title + "]", Sj(u8"01ESC:ｸﾛｰｽﾞ "));
    // Stored before the ending is looked at, so moving to another menu or pressing ESC remembers
    // the place too.
    selection = r.index;
    p.windows.Close();
    p.msg.ClearLines(24, 24);
    // The bar is unmarked and the frame restored before anything else happens: the next menu or
    // the command starts from a whole list screen, and ESC has nothing left to draw.
    DrawMenuBar(p);
    browse::RedrawListFrame(p);

    if (r.ending >= '1' && r.ending <= '4') {
      menu = r.ending - '0';
    } else if (r.ending == 'l') {
      // The ends join up: left from menu 1 opens menu 4, and right from menu 4 opens menu 1.
      menu = menu == 1 ? kMenus : menu - 1;
    } else if (r.ending == 'r') {
      menu = menu == kMenus ? 1 : menu + 1;
    } else {
      // RET, an entry's letter ("z") and the space bar run the entry; ESC runs nothing.
      p.menu.last = menu;
      if (r.ending == 'e') return session::Outcome::kDrawn;
      return RunMenuEntry(p, menu, selection);
    }
  }
}

// Choosing the first entry of F1 finds the key string of kIns in its row and runs edit::NewDishes;
// the first entry of F3 has no key and runs edit::MaintainJanru from its own pointer.
session::Outcome RunMenuEntry(Program& p, int menu, int entry) {
  const MenuEntry& e = MenuAt(menu).entries.at(static_cast<size_t>(entry - 1));
  session::Command command = e.command;
  if (!e.key.empty()) {
    // Looked up with no modifier, so an entry gets the key's plain row even if SHIFT is held while
    // choosing it.
    const KeyBinding* b = FindBinding(e.key);
    command = b != nullptr ? b->command : nullptr;
  }
  // An entry left without a command does nothing but ask for the frame.
  const session::Outcome outcome = command != nullptr ? command(p) : session::Outcome::kRedrawFrame;
  // ExitCommand has cleared the screen by then, and drawing the bar would put it back on the
  // terminal the user returns to.
  if (outcome == session::Outcome::kQuit) return outcome;
  DrawMenuBar(p);
  // The menu covered the frame: it is drawn again whatever the entry drew.
  return outcome == session::Outcome::kDrawn ? session::Outcome::kRedrawFrame : outcome;
}

}  // namespace app
