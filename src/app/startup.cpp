#include <memory>

#include "app/menu_bar.h"
#include "app/run.h"
#include "app/settings_screen.h"
#include "browse/build_dish_list.h"
#include "browse/list_view.h"
#include "store/files.h"
#include "tui/sjis.h"
#include "tui/text.h"

namespace app {

using tui::sjis::Sj;

namespace {

void OpenDishTable(Program& p) {
  const std::string path = store::HostPath(p.settings.mizoran_file);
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
    config::Read(p.settings);
    p.settings.mizoran_file = argument;
    if (store::Status written = config::Write(p.settings); !written.ok()) {
      p.msg.Acknowledge(written.message(), 24);
      argument_kept = false;
    }
  }

  p.windows.Reset();
  p.settings = config::Settings{};
  config::Read(p.settings);
  // When the configuration could not be written, the argument still names this run's data.
  if (!argument_kept) p.settings.mizoran_file = p.settings.shown_file = argument;
  SetColourSlots(p);

  OpenDishTable(p);
  p.conditions = store::Conditions{};
  browse::BuildDishList(p, 25);

  p.con.Init();
  p.menu = program::MenuState{};
  DrawMenuBar(p);
  p.list.FirstPage();
  browse::DrawListRows(p);

  while (!p.con.PollKey().empty()) {
  }
  p.con.StartInput();
}

void ExitCommand(Program& p) {
  if (!p.msg.AskYesNo(Sj(u8"終了してもいいですか."), 24)) return;
  p.msg.ShowWait(Sj(u8"終了処理中"), 24);
  p.table.reset();
  if (store::Status written = config::Write(p.settings); !written.ok())
    p.msg.Acknowledge(written.message(), 24);
  p.con.Colour(7);
  p.con.ClearScreen();
  p.quit = true;
}

}  // namespace app
