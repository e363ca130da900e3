// The configuration file MIZORAN.CFG: four file names and four switches, read at start-up and
// written back at exit by way of MIZORAN.CFB.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/files.h"

namespace config {

inline constexpr const char* kConfigFile = "MIZORAN.CFG";
inline constexpr const char* kConfigTemp = "MIZORAN.CFB";

struct Settings {
  std::string mizoran_file;    // MIZORANFILE: the dish database opened at start-up
  std::string shown_file;      // the name the status line shows (set only by reading)
  std::string janru_file;      // JANRUFILE
  std::string book_file;       // BOOKFILE
  std::string zairyou_file;    // ZAIRYOUFILE
  std::string alarm;           // ALARM: "ON", "OFF" or empty (off)
  std::string learn;           // LEARN
  std::string display;         // DISPLAY: "COLOR", "MONO" or empty
  std::string fep;             // FEP
};

// The eight keys in the order in which lines are tested.
inline constexpr const char* kKeys[] = {"MIZORANFILE", "JANRUFILE", "BOOKFILE", "ZAIRYOUFILE",
                                        "ALARM",       "LEARN",     "DISPLAY",  "FEP"};

// The text after the line's first "=", trimmed; empty without "=".
std::string LineValue(std::string_view line);

// Applies the lines of a configuration file to the settings (empty file names then take their
// defaults). Pure: no file is touched.
void ApplyLines(const std::vector<std::string>& lines, Settings& s);
// The lines of the file as written back with the current settings.
std::vector<std::string> RewriteLines(const std::vector<std::string>& lines, const Settings& s);
// The file made at exit when there was none: one line per key, switches as the settings
// screen shows them (empty ALARM, LEARN, FEP as OFF, empty DISPLAY as COLOR).
std::vector<std::string> FreshLines(const Settings& s);
// Empty file names take their defaults.
void ApplyDefaults(Settings& s);

// Reads MIZORAN.CFG of the current folder; a missing or unreadable file leaves the defaults.
void Read(Settings& s);
// Writes MIZORAN.CFB whole and renames it over MIZORAN.CFG.
store::Status Write(const Settings& s);

}  // namespace config
