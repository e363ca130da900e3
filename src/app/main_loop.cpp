#include "app/key_table.h"
#include "app/menu_bar.h"
#include "app/run.h"
#include "browse/list_view.h"
#include "fep/fep.h"
#include "tui/keys.h"

namespace app {

void MainLoop(Program& p) {
  namespace key = tui::key;
  p.quit = false;
  for (;;) {
    const std::string k = p.con.PollKey();
    p.shift_held = p.con.KeySense(0) != 0 || p.con.KeySense(1) != 0;
    p.grph_held = p.con.KeySense(3) != 0;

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

    bool redraw = true;
    if (const KeyBinding* b = FindBinding(k)) {
      b->command(p);
      if (p.quit) return;
      redraw = b->redraw_frame;
    }

    // F1 to F4 open their menu, GRPH held the menu used last. F5 and F6 have no menu.
    int menu = 0;
    for (int m = 1; m <= kMenus; ++m)
      if (key::IsSpecial(k, static_cast<uint8_t>(key::kF1 + m - 1))) menu = m;
    if (menu == 0 && p.grph_held) menu = p.menu.last;
    if (menu != 0) {
      // A menu closed with ESC has redrawn the frame itself.
      redraw = RunMenu(p, menu);
      if (p.quit) return;
    }

    if (redraw) browse::RedrawListFrame(p);
    if (k.empty()) p.con.Idle();
  }
}

void Run(Program& p, const std::optional<std::string>& db_argument) {
  try {
    StartUp(p, db_argument);
    MainLoop(p);
  } catch (...) {
    // A signal, the end of input or a store error can end the run inside a Japanese field:
    // the desktop's input method is not left switched on behind us.
    if (p.fep.on) fep::FepOffAtExit(p);
    throw;
  }
}

}  // namespace app
