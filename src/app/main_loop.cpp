#include "app/key_table.h"
#include "app/run.h"
#include "browse/list_view.h"
#include "fep/fep.h"

namespace app {

void MainLoop(Program& p) {
  p.quit = false;
  for (;;) {
    const std::string k = p.con.PollKey();
    const bool shift = p.con.ShiftHeld();
    const bool grph = p.con.KeySense(3) != 0;
    const KeyBinding* b = FindBinding(k, shift, grph);
    // A notice held on row 24 goes with the next key (GRPH too), which then does what it
    // always does; the frame is redrawn after it, so the help line is back at once.
    const bool notice_ends = p.hold_message_line && (!k.empty() || b != nullptr);
    if (notice_ends) p.hold_message_line = false;

    // A key without a command (an idle poll among them) redraws the frame, which keeps the
    // status line's clock going.
    bool redraw = true;
    if (b != nullptr) {
      b->command(p);
      if (p.quit) return;
      redraw = b->redraw_frame || notice_ends;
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
