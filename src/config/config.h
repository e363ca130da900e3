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
  // MIZORAN.CFG exists but could not be read: the run goes on with the defaults and leaves
  // the file as it is, since writing would replace lines nobody has seen.
  bool keep_file = false;
};

// The eight keys in the order in which lines are tested.
inline constexpr const char* kKeys[] = {"MIZORANFILE", "JANRUFILE", "BOOKFILE", "ZAIRYOUFILE",
                                        "ALARM",       "LEARN",     "DISPLAY",  "FEP"};

// A file one megabyte long is no configuration.
inline constexpr size_t kMaxConfigBytes = 1u << 20;

// The text after the line's first "=", trimmed; empty without "=".
std::string LineValue(std::string_view line);

// Applies the lines of a configuration file to the settings (empty file names then take their
// defaults). A line belongs to the keys named before its first "=" (in the whole line when it
// has none), so a value such as FEP.MIZ sets no switch. Pure: no file is touched.
void ApplyLines(const std::vector<std::string>& lines, Settings& s);
// The lines of the file as written back with the current settings. With add_database_line,
// a file without a MIZORANFILE line gets one at its end, so a name given on the command line
// is kept for later runs.
std::vector<std::string> RewriteLines(const std::vector<std::string>& lines, const Settings& s,
                                      bool add_database_line = false);
// The file made at exit when there was none: one line per key, switches as the settings
// screen shows them (empty ALARM, LEARN, FEP as OFF, empty DISPLAY as COLOR).
std::vector<std::string> FreshLines(const Settings& s);
// Empty file names take their defaults.
void ApplyDefaults(Settings& s);

// Reads MIZORAN.CFG of the current folder (found ignoring case) over the settings: keys the
// file lacks keep their values, then empty file names take their defaults. A missing file is
// a first run and reads as empty. A file that cannot be read (no permission, a folder, a FIFO,
// too large) gives the defaults and a message naming it.
store::Status Read(Settings& s);
// Writes MIZORAN.CFB whole and renames it over MIZORAN.CFG (see RewriteLines; FreshLines for
// a missing or empty file). A configuration that exists but cannot be read is not replaced.
// Both read the file's lines up to a 0x1A end-of-file byte, a lone CR also ending a line.
store::Status Write(const Settings& s, bool add_database_line = false);

// The host file is the configuration or its temporary file, by name in the current folder
// (ignoring case) or as the same file under another name. A dish database there would be
// overwritten by the exit's write.
bool IsConfigurationFile(const std::string& host_path);

}  // namespace config
