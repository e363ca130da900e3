#include "app/key_table.h"
#include "app/run.h"
#include "browse/list_view.h"
#include "fep/fep.h"

namespace app {

void MainLoop(Program& p) {
  using session::Outcome;
  // Whether row 24 holds a command's notice (the find's 見つかりません.). It stays there until
  // the next key (GRPH too), which then does what it always does; the frame is drawn after it
  // whatever the key did, so the help line is back at once.
  bool notice_shown = false;
  for (;;) {
    const std::string k = p.con.PollKey();
    const bool shift = p.con.ShiftHeld();
    const bool grph = p.con.KeySense(3) != 0;
    const KeyBinding* b = FindBinding(k, shift, grph);

    // A key without a command, and an idle poll, draw the frame again, which keeps the status
    // line's clock going (around a notice still shown).
    Outcome outcome = notice_shown && k.empty() ? Outcome::kKeepMessage : Outcome::kRedrawFrame;
    if (b != nullptr) {
      outcome = b->command(p);
      if (outcome == Outcome::kQuit) return;
      if (notice_shown && outcome == Outcome::kDrawn) outcome = Outcome::kRedrawFrame;
    }
    notice_shown = outcome == Outcome::kKeepMessage;
    if (outcome != Outcome::kDrawn)
      browse::RedrawListFrame(p, notice_shown ? browse::Row24::kLeave : browse::Row24::kHelp);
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
