// What a command of the list screen leaves for the main loop to do once it has run: the
// command draws what it changed, and says here what is left.
#pragma once

namespace session {

struct Program;

enum class Outcome {
  kDrawn,        // nothing more: a cursor move, or a menu that drew the frame again itself
  kRedrawFrame,  // the frame's rows are drawn again, the help line back on row 24
  // The frame drawn again but row 24 left as the command wrote it, a notice held there until
  // the next key (the find's 見つかりません.).
  kKeepMessage,
  kQuit,  // the user confirmed the exit: the screen is cleared and the run ends
};

// Every key of the list screen and every menu entry runs one of these.
using Command = Outcome (*)(Program&);

}  // namespace session
