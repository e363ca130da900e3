// What the figure files share: the run's setup and the helpers of bench_main.cpp, and the
// figures that live in files of their own.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "pty_session.h"

struct sqlite3;

namespace bench {

namespace fs = std::filesystem;
using Stopwatch = std::chrono::steady_clock;

constexpr int kDishes = 9999;
constexpr int kRows = 25, kCols = 80;

struct Setup {
  std::string bansan;  // absolute paths: the terminal runs start in their own folders
  std::string seed;
  std::string folder;  // the run's temporary folder
  std::string data;    // the name of the data set measured
  std::string db;      // its database, never changed after it is made
};

double MsSince(Stopwatch::time_point start);
double Median(std::vector<double> v);
// The q-quantile (0..1) of v, between its two nearest values.
double Quantile(std::vector<double> v, double q);
__attribute__((format(printf, 1, 2))) std::string Format(const char* format, ...);
// One line of figures for the data set measured; kept false marks a missed target.
void Report(const Setup& s, const std::string& line, bool kept);
// Runs args[0] (looked up on PATH unless it holds a slash) and waits. Its output goes to
// /dev/null when quiet. Returns the exit status, or -1 when it could not run or was killed.
int Spawn(const std::vector<std::string>& args, bool quiet);
// Runs args (args[0] a path) in folder, its output to /dev/null, and gives its exit status and
// the high-water mark of its memory (KiB), the program's own.
struct PeakRss {
  int status = -1;
  long kib = -1;
};
PeakRss MeasurePeakRss(const std::string& folder, const std::vector<std::string>& args);
// What `bench_bansan --peak-rss REPORT FOLDER PROGRAM ARGS...` runs: PROGRAM in FOLDER, and
// its status and peak written to REPORT. Returns this process's exit status.
int PeakRssChild(const char* report, const char* folder, char** argv);
// A fresh copy whose pages are already on disk.
void CopyToDisk(const std::string& from, const std::string& to);
// Runs SQL on a connection, or on the database file through a connection of its own; throws
// when it fails.
void Exec(sqlite3* db, const std::string& sql);
void Sql(const std::string& path, const std::string& sql);

// A folder of its own holding a copy of the dishes under the default database name.
std::string RunFolder(const Setup& s, const std::string& name);
// Waits until the start-up output has settled on the list of every dish. Returns its bytes.
size_t AwaitListScreen(PtySession& t);
// ESC asks whether to end, RET says yes. before_yes (may be empty) runs while the question is
// on screen.
void EndCleanly(PtySession& t, const std::function<void()>& before_yes);

// bench_exchange.cpp: the store's CSV import and export and the dish-name search.
void CsvImport(const Setup& s);
// The import of a spreadsheet's CSV of the same dishes against that of the old system's file.
void SpreadsheetImport(const Setup& s);
void CsvExport(const Setup& s);
void NameSearch(const Setup& s);
// The program's CSV import, in script mode, on files that once cost many times their size.
void CsvImportMemory(const Setup& s);
// bench_history.cpp: the data set with its dates spread over fifty years (a third stay blank,
// some are no date at all), so that a sort by date has work to do, made once per data set; and
// the sqlite3 tool's query that orders the dishes by their last-cooked date.
std::string WithDates(const Setup& s);
extern const char* const kByDate;
// F5 and back against the sqlite3 tool's date sort; a version-1 file
// brought forward at start-up against the start-up on a version-2 file.
void LongestAgoOrder(const Setup& s);
void Migration(const Setup& s);
// Sort and renumber of the file Migration brought forward, its history moving with the dishes.
void RenumberWithHistory(const Setup& s);
// bench_find.cpp: the find of the list screen, by letters and by reading, first and later
// finds; the memory of a run that finds by reading.
void Find(const Setup& s);
void FindMemory(const Setup& s);
// bench_windows.cpp: the pick list and the menus in a terminal, in bytes and rows per key.
void PickListKeys(const Setup& s);
void MenuKeys(const Setup& s);
// F8's window: bytes and rows per Shift+Down that moves an ingredient.
void ShoppingMoveKeys(const Setup& s);
// bench_week.cpp: F8's shopping list of 100 marked dishes; its memory with every dish of
// 9,999 and of 32,767 marked.
void ShoppingList(const Setup& s);
void ShoppingListMemory(const Setup& s);
// bench_plan.cpp: F9 on a plan of four weeks, and its INS over every dish.
void WeekWindow(const Setup& s);
void WeekSuggestion(const Setup& s);
// bench_peaks.cpp: each command's peak memory on full ledgers of 9,999 and 32,767 dishes.
void PeaksByCommand(const Setup& s);

}  // namespace bench
