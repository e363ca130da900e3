/*
 * Run brings the shared Program up, then handles one key per pass until the exit is confirmed.
 * StartUp works in a fixed order: the settings name the database, the open table feeds the dish
 * list, and the list must exist before its rows are drawn. MainLoop hands that same Program to the
 * browse and store commands, and ends when ExitCommand returns true.
 */
#include "app/run.h"

#include "app/menu_bar.h"
#include "browse/list_view.h"
#include "store/build_dish_list.h"
#include "store/delete_renumber.h"
#include "store/files.h"
#include "tui/keys.h"
#include "tui/sjis.h"
#include "tui/text.h"

namespace app {

using tui::sjis::Sj;

std::string HostPath(const std::string& sjis_name) { return tui::sjis::ToUtf8(sjis_name); }

namespace {

void OpenDishTable(Program& p) {
  const std::string path = HostPath(p.settings.mizoran_file);
  // A missing database is created first, so the open and the count below have a file to work on.
  if (!store::FileExists(path)) store::DishTable::Create(path);
  p.table = std::make_unique<store::DishTable>(path);
  p.record_count = p.table->Count();
}

}  // namespace

void StartUp(Program& p, const std::optional<std::string>& db_argument) {
  p.title = Sj(u8"『晩餐帳簿』 v1.00  for PC-9801");
  p.header = Sj(u8"  Num.         献立            ｼﾞｬﾝﾙ          ﾌﾞｯｸ        Page Tim ｶﾛﾘｰ  最終   ");

  p.con.Init();
  p.msg.ShowMessage("11" + p.title, 1, 0, 7);
  p.msg.ShowMessage(Sj(u8"11》起動処理中《 "), 3, 7, 0);
  p.con.Flush();

  // The argument reaches the dish database through the configuration file, so it also
  // holds for later runs without one.
  std::string argument;
  bool argument_kept = true;
  if (db_argument && !db_argument->empty()) {
    argument = tui::Trim(*db_argument);
    // Reading before the name is replaced lets the write carry the file's other settings over
    // instead of defaults.
    config::Read(p.settings);
    p.settings.mizoran_file = argument;
    if (store::Status written = config::Write(p.settings); !written.ok()) {
      p.msg.Acknowledge(written.message(), 24);
      argument_kept = false;
    }
  }

  p.settings = config::Settings{};
  config::Read(p.settings);
  // When the configuration could not be written, the argument still names this run's data.
  if (!argument_kept) p.settings.mizoran_file = p.settings.shown_file = argument;
  p.palette.Set(p.settings.display);

  OpenDishTable(p);
  p.conditions = store::Conditions{};
  store::BuildDishList(p, 25);

  p.con.Init();
  p.menu = MenuState{};
  DrawMenuBar(p);
  p.page_top = 1;
  p.cursor_row = 1;
  browse::DrawListRows(p);

  // Keys typed during start-up are dropped here, so none of them acts as a command in the main
  // loop.
  while (!p.con.PollKey().empty()) {
  }
  p.con.StartInput();
}

bool ExitCommand(Program& p) {
  if (!p.msg.AskYesNo(Sj(u8"終了してもいいですか."), 24)) return false;
  p.msg.ShowWait(Sj(u8"終了処理中"), 24);
  // The table is closed before the settings are written; a failed write is acknowledged but does
  // not stop the exit.
  p.table.reset();
  if (store::Status written = config::Write(p.settings); !written.ok())
    p.msg.Acknowledge(written.message(), 24);
  p.con.Colour(7);
  p.con.ClearScreen();
  return true;
}

void MainLoop(Program& p) {
  namespace key = tui::key;
  for (;;) {
    const std::string k = p.con.PollKey();
    // Either of two key codes counts as shift, sampled once per pass for the paging keys below.
    p.shift_held = p.con.KeySense(0) != 0 || p.con.KeySense(1) != 0;
    p.grph_held = p.con.KeySense(3) != 0;

    // Cursor and paging keys skip the frame redraw and go straight to the next poll.
    if (key::IsSpecial(k, key::kUp)) {
      browse::CursorUp(p);
      continue;
    }
    if (key::IsSpecial(k, key::kDown)) {
      browse::CursorDown(p);
      continue;
    }
    if (key::IsSpecial(k, key::kRollUp)) {
      p.shift_held ? browse::FirstPage(p) : browse::NextPage(p);
      continue;
    }
    if (key::IsSpecial(k, key::kRollDown)) {
      p.shift_held ? browse::LastPage(p) : browse::PreviousPage(p);
      continue;
    }

    if (k == key::kEsc) {
      if (ExitCommand(p)) return;
    } else if (key::IsSpecial(k, key::kClr)) {
      store::SortAndRenumber(p);
    } else if (key::IsSpecial(k, key::kDel)) {
      store::DeleteDish(p);
    }

    // Passes without a key come here too, which keeps the frame's clock moving; idling only then
    // leaves queued keys undelayed.
    browse::RedrawListFrame(p);
    if (k.empty()) p.con.Idle();
  }
}

void Run(Program& p, const std::optional<std::string>& db_argument) {
  StartUp(p, db_argument);
  MainLoop(p);
}

}  // namespace app
