#include "app/key_table.h"
#include "app/run.h"
#include "browse/list_view.h"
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

    if (redraw) browse::RedrawListFrame(p);
    if (k.empty()) p.con.Idle();
  }
}

void Run(Program& p, const std::optional<std::string>& db_argument) {
  StartUp(p, db_argument);
  MainLoop(p);
}

}  // namespace app
