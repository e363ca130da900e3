// The settings screen: the four file names and the four switches of the configuration,
// changed in memory one at a time; the exit command writes them. A display change recolours
// everything at once, which is why the screen lives with the application shell.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "config/config.h"
#include "session/outcome.h"
#include "session/program.h"

namespace app {

inline constexpr int kSettingItems = 8, kSettingItemWidth = 44;

// The eight list entries: a 23-byte label and the setting's value, cut or padded to 44 bytes.
std::array<std::string, kSettingItems> SettingItems(const config::Settings& s);

// A file the settings must never name, and what to tell the user when one does.
struct TakenFile {
  std::string path;     // host path
  std::string message;  // Shift-JIS
};

// Why a typed file name (Shift-JIS, already trimmed) cannot be a setting, or "" when it can:
// a control byte or broken Shift-JIS, a name that exists as something other than one regular
// file, or the same file (device and inode) as one of `taken`.
std::string FileNameProblem(const std::string& name, const std::vector<TakenFile>& taken);

// Why a typed name (Shift-JIS) cannot be the next dish file, or "" when it can: a file of
// that name that is not a dish database, refused with what the command line would say.
std::string DishFileProblem(const std::string& name);

// The colour slots, the display mode in effect and the window colours from the DISPLAY
// setting: at start-up and whenever the display is chosen.
void SetColourSlots(session::Program& p);

// The screen itself, from the maintenance menu; ends with the list screen redrawn.
session::Outcome SettingsScreen(session::Program& p);

}  // namespace app
