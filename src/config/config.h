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
  // The keys this run set (the command line, the settings screen), one KeyBit each: a file
  // without a line for one of them gets the line at the next write, or the value would be
  // reported as set and lost at the next start.
  unsigned set_keys = 0;
};

// The eight keys in the order in which lines are tested.
inline constexpr const char* kKeys[] = {"MIZORANFILE", "JANRUFILE", "BOOKFILE", "ZAIRYOUFILE",
                                        "ALARM",       "LEARN",     "DISPLAY",  "FEP"};
// The bit of Settings::set_keys for kKeys[k].
constexpr unsigned KeyBit(size_t k) { return 1u << k; }

// A file one megabyte long is no configuration.
inline constexpr size_t kMaxConfigBytes = 1u << 20;

// The text after the line's first "=", trimmed; empty without "=".
std::string LineValue(std::string_view line);

// Applies the lines of a configuration file to the settings (empty file names then take their
// defaults). A line belongs to the keys named before its first "=" (in the whole line when it
// has none), so a value such as FEP.MIZ sets no switch. Pure: no file is touched.
void ApplyLines(const std::vector<std::string>& lines, Settings& s);
// The lines of the file as written back with the current settings. A key of s.set_keys the
// file has no line for gets one at its end, in key order.
std::vector<std::string> RewriteLines(const std::vector<std::string>& lines, const Settings& s);
// The file made at exit when there was none: one line per key, switches as the settings
// screen shows them (empty ALARM, LEARN, FEP as OFF, empty DISPLAY as COLOR).
std::vector<std::string> FreshLines(const Settings& s);
// Empty file names take their defaults.
void ApplyDefaults(Settings& s);

// Reads MIZORAN.CFG of the current folder (found ignoring case) over the settings: keys the
// file lacks keep their values, then empty file names take their defaults. A missing file is
// a first run: the defaults with DISPLAY = COLOR, which is what the file made at its exit
// holds, so the first run looks as every later one. A file that cannot be read (no
// permission, a folder, a FIFO, too large) gives the defaults and a message naming it.
store::Status Read(Settings& s);
// Writes MIZORAN.CFB whole and renames it over MIZORAN.CFG (see RewriteLines; FreshLines for
// a missing or empty file); a MIZORAN.CFG that is a symbolic link has its target replaced. A
// configuration that exists but cannot be read, or is write-protected, is not replaced.
// Both read the file's lines up to a 0x1A end-of-file byte, a lone CR also ending a line.
store::Status Write(const Settings& s);

// The host file is the configuration or its temporary file, by name in the current folder
// (ignoring case) or as the same file under another name. A dish database there would be
// overwritten by the exit's write.
bool IsConfigurationFile(const std::string& host_path);

}  // namespace config
