#include "tui/console.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "tui/script_console.h"

namespace tui {
namespace {

// The colour call without a background leaves the background as it was, so a reverse
// colour stays reverse when only the foreground is given again.
TEST(ConsoleColour, OmittedBackgroundIsKept) {
  std::ostringstream out;
  ScriptConsole con({}, std::nullopt, false, out);
  con.Init();
  struct Step {
    int fg, bg;  // bg -1: the call without a background
    uint8_t attr;
  } const steps[] = {
      {7, -1, AttrOfColour(7)},       {0, 6, AttrOfColour(6, true)}, {0, -1, AttrOfColour(6, true)},
      {5, -1, AttrOfColour(5)},       {0, -1, AttrOfColour(6, true)}, {0, 0, AttrOfColour(0)},
      {0, -1, AttrOfColour(0)},       {3, 4, AttrOfColour(3)},        {0, -1, AttrOfColour(4, true)},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    if (steps[i].bg < 0)
      con.Colour(steps[i].fg);
    else
      con.Colour(steps[i].fg, steps[i].bg);
    EXPECT_EQ(con.attr(), steps[i].attr) << "step " << i + 1;
  }
  con.Init();
  con.Colour(0);
  EXPECT_EQ(con.attr(), AttrOfColour(0)) << "Init starts on a black background";
}

}  // namespace
}  // namespace tui
