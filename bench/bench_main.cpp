// bench_bansan BUILD-DIR: measures the programs of BUILD-DIR on data sets of 9,999 dishes and
// prints one line per figure and data set, each against its reference and its target. It only
// reports: a missed target is not an error, only a measurement that could not be made is.
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench.h"
#include "data_sets.h"
#include "pty_session.h"
#include "store/dish.h"
#include "store/dish_list.h"
#include "store/dish_side_rows.h"
#include "store/dish_table.h"
#include "store/renumber.h"

extern char** environ;

namespace bench {

constexpr int kLastListRow = 15, kStatusRow = 16;

double MsSince(Stopwatch::time_point start) {
  return std::chrono::duration<double, std::milli>(Stopwatch::now() - start).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Quantile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  const double at = q * static_cast<double>(v.size() - 1);
  const size_t lo = static_cast<size_t>(at);
  const size_t hi = std::min(lo + 1, v.size() - 1);
  return v[lo] + (v[hi] - v[lo]) * (at - static_cast<double>(lo));
}

__attribute__((format(printf, 1, 2))) std::string Format(const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

void Report(const Setup& s, const std::string& line, bool kept) {
  std::printf("[%s] %s%s\n", s.data.c_str(), line.c_str(), kept ? "" : "  << over target");
  std::fflush(stdout);
}

// Runs args[0] (looked up on PATH unless it holds a slash) and waits. Its output goes to
// /dev/null when quiet. Returns the exit status, or -1 when it could not run or was killed.
int Spawn(const std::vector<std::string>& args, bool quiet) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (quiet) posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The kernel counts into a child's peak the memory its process had before the exec, which
// for a child forked from here is this benchmark's own. So a fresh small process of this
// binary (PeakRssChild) starts the program and reports the peak of that grandchild alone,
// with only its own few pages added.
PeakRss MeasurePeakRss(const std::string& folder, const std::vector<std::string>& args) {
  const std::string report = folder + "/peak-rss.txt";
  std::vector<std::string> all = {fs::read_symlink("/proc/self/exe").string(), "--peak-rss", report, folder};
  all.insert(all.end(), args.begin(), args.end());
  if (Spawn(all, true) != 0) throw std::runtime_error("cannot measure " + args[0]);
  PeakRss peak;
  FILE* in = std::fopen(report.c_str(), "r");
  const bool read = in != nullptr && std::fscanf(in, "%d %ld", &peak.status, &peak.kib) == 2;
  if (in != nullptr) std::fclose(in);
  if (!read) throw std::runtime_error("no peak memory reported for " + args[0]);
  return peak;
}

int PeakRssChild(const char* report, const char* folder, char** argv) {
  if (chdir(folder) != 0) return 1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return 1;
  int status = 0;
  struct rusage usage {};
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) return 1;
  }
  FILE* out = std::fopen(report, "w");
  if (out == nullptr) return 1;
  std::fprintf(out, "%d %ld\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss);
  return std::fclose(out) == 0 ? 0 : 1;
}

// A fresh copy whose pages are already on disk, so that a commit on it pays only for its own
// writes and not for the copy's.
void CopyToDisk(const std::string& from, const std::string& to) {
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
  const int fd = ::open(to.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || fsync(fd) != 0) throw std::runtime_error("cannot sync " + to);
  close(fd);
}

class TempFolder {
 public:
  TempFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/bansan-bench-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// ---- The store against the sqlite3 tools ----------------------------------------------------

struct SqliteCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, SqliteCloser>;

Db OpenDb(const std::string& path) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  Db db(raw);
  if (rc != SQLITE_OK) throw std::runtime_error("cannot open " + path);
  return db;
}

void Exec(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string why = error != nullptr ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error(sql.substr(0, 40) + "...: " + why);
  }
}

void Sql(const std::string& path, const std::string& sql) { Exec(OpenDb(path).get(), sql); }

// Every dish's number in rowid order, to compare two renumberings of one file.
std::string NumbersByRowid(const std::string& path) {
  Db db = OpenDb(path);
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db.get(), "SELECT group_concat(NUMBER) FROM (SELECT NUMBER FROM MN ORDER BY rowid)",
                         -1, &raw, nullptr) != SQLITE_OK)
    throw std::runtime_error("cannot read the numbers of " + path);
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
  std::string out;
  if (sqlite3_step(stmt.get()) == SQLITE_ROW && sqlite3_column_text(stmt.get(), 0) != nullptr)
    out = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
  return out;
}

void ListBuild(const Setup& s) {
  constexpr int kRuns = 11;
  std::vector<double> ours, cli;
  for (int run = 0; run <= kRuns; ++run) {  // run 0 fills the page cache and is not counted
    auto start = Stopwatch::now();
    size_t listed = 0;
    {
      store::DishTable table(s.db);
      std::vector<int> list;
      store::CollectDishes(table, store::Conditions{}, list, kDishes);
      listed = list.size();
    }
    const double ours_ms = MsSince(start);
    if (listed != kDishes) throw std::runtime_error("the list holds " + std::to_string(listed) + " dishes");

    start = Stopwatch::now();
    if (Spawn({"sqlite3", s.db, "SELECT * FROM MN ORDER BY NUMBER"}, true) != 0)
      throw std::runtime_error("the sqlite3 CLI did not run (Debian package sqlite3)");
    const double cli_ms = MsSince(start);
    if (run > 0) ours.push_back(ours_ms), cli.push_back(cli_ms);
  }
  const double a = Median(ours), b = Median(cli);
  Report(s, Format("list build: %.1f ms vs sqlite3 CLI %.1f ms = %.2fx (target <= 0.5x)", a, b, a / b),
         a / b <= 0.5);
}

// Both sides commit about 10,000 changed rows to disk, so each run's time depends mostly on
// how long the syncs take, which drifts with whatever else the machine writes meanwhile. So
// the two run back to back, in turn first, and the figure is the median of each such pair's
// ratio: a slow disk for a moment slows both of a pair. The side tables of the history and
// the marks, empty here, are timed on their own to show what checking them costs.
void SortAndRenumber(const Setup& s) {
  constexpr int kPairs = 15;
  constexpr const char* kUpdate =
      "UPDATE MN SET NUMBER = r.n FROM (SELECT rowid AS id, row_number() OVER (ORDER BY MIZORAN, "
      "JANRU, BOOK, PAGE) AS n FROM MN) AS r WHERE MN.rowid = r.id";
  const std::string ours_file = s.folder + "/" + s.data + "-renumber.miz";
  const std::string sql_file = s.folder + "/" + s.data + "-renumber-sql.miz";
  std::vector<double> ours, sql, ratios;
  double side_ms = 0;
  int changed = 0;
  auto run_ours = [&] {
    CopyToDisk(s.db, ours_file);
    store::DishTable table(ours_file);
    const auto start = Stopwatch::now();
    changed = store::Renumber(table);
    ours.push_back(MsSince(start));
  };
  auto run_sql = [&] {
    CopyToDisk(s.db, sql_file);
    Db db = OpenDb(sql_file);
    // The same page cache the store gives its connection, so both sides read each page once.
    Exec(db.get(), "PRAGMA cache_size = -16384");
    const auto start = Stopwatch::now();
    Exec(db.get(), "BEGIN IMMEDIATE");
    Exec(db.get(), kUpdate);
    Exec(db.get(), "COMMIT");
    sql.push_back(MsSince(start));
  };
  for (int pair = 0; pair < kPairs; ++pair) {
    if (pair % 2 == 0) {
      run_ours(), run_sql();
    } else {
      run_sql(), run_ours();
    }
    ratios.push_back(ours.back() / sql.back());
  }
  {
    constexpr int kChecks = 100;
    store::DishTable table(ours_file);
    store::DishTable::Transaction work(table);
    const auto start = Stopwatch::now();
    for (int i = 0; i < kChecks; ++i)
      if (store::BeforeNewNumbers(table)) throw std::runtime_error("the history or the marks of the data set are not empty");
    side_ms = MsSince(start) / kChecks;
  }
  // Dishes generated in number order already in name order would leave the loop nothing to do.
  if (changed < kDishes / 2)
    throw std::runtime_error("only " + std::to_string(changed) + " dishes needed a new number");
  if (NumbersByRowid(ours_file) != NumbersByRowid(sql_file))
    throw std::runtime_error("the loop and the SQL statement numbered the dishes differently");
  const double ratio = Median(ratios);
  Report(s, Format("sort and renumber: %.1f ms vs one SQL UPDATE %.1f ms = %.2fx (target <= 1.2x; median ratio of "
                   "%d pairs run back to back, quartiles %.2f-%.2f; the empty history and marks checked in %.3f ms)",
                   Median(ours), Median(sql), ratio, kPairs, Quantile(ratios, 0.25), Quantile(ratios, 0.75),
                   side_ms),
         ratio <= 1.2);
}

// ---- The program in a terminal --------------------------------------------------------------

// A folder of its own holding a copy of the dishes under the default database name.
std::string RunFolder(const Setup& s, const std::string& name) {
  const std::string folder = s.folder + "/" + s.data + "-" + name;
  fs::create_directory(folder);
  fs::copy_file(s.db, folder + "/MIZORAN.MIZ");
  return folder;
}

std::string Row(const PtySession& t, int r) { return t.screen().RowText(r); }

// Waits until the start-up output has settled on the list of every dish. Returns its bytes.
size_t AwaitListScreen(PtySession& t) {
  const size_t bytes = t.Settle(300, 15000);
  const std::string want = std::to_string(kDishes) + "/" + std::to_string(kDishes);
  if (Row(t, kStatusRow).find(want) == std::string::npos)
    throw std::runtime_error("the list of all dishes never appeared; status row: \"" + Row(t, kStatusRow) + "\"");
  return bytes;
}

// ESC asks whether to end, RET says yes. before_yes runs while the question is on screen.
void EndCleanly(PtySession& t, const std::function<void()>& before_yes = {}) {
  t.Send("\033");
  t.Read(100);
  if (before_yes) before_yes();
  t.Send("\r");
  if (!t.WaitExit(5000)) throw std::runtime_error("the program did not end after ESC and RET");
  const int status = t.wait_status();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("the program ended with wait status " + std::to_string(status));
}

// The list line of dish n begins with the number right-aligned in five columns and a full stop.
bool ShowsDish(const PtySession& t, int r, int n) {
  return Row(t, r).find(Format("%5d. ", n)) == 0;
}

void DownKey(const Setup& s) {
  constexpr int kPresses = 100;
  PtySession t(s.bansan, RunFolder(s, "down"), kRows, kCols);
  const size_t startup = AwaitListScreen(t);
  // What xterm sends for the key: curses turns on application cursor keys with its keypad.
  const bool application = t.screen().application_cursor_keys();
  const char* const down = application ? "\033OB" : "\033[B";
  size_t bytes = 0;
  for (int i = 0; i < kPresses; ++i) {
    t.Send(down);
    bytes += t.Read(20);
  }
  bytes += t.Settle(300, 5000);
  // The cursor went from the first dish down 100 and stays on the last list row.
  if (!ShowsDish(t, kLastListRow, 1 + kPresses))
    throw std::runtime_error("after the presses the last list row shows \"" + Row(t, kLastListRow) + "\"");

  // A full redraw for comparison: too small a window shows a notice, and the way back to
  // 80 x 25 repaints every cell.
  t.Resize(kRows - 1, kCols);
  t.Settle(300, 3000);
  t.Resize(kRows, kCols);
  const size_t redraw = t.Settle(300, 3000);
  if (!ShowsDish(t, kLastListRow, 1 + kPresses))
    throw std::runtime_error("the screen did not come back after the resize");
  EndCleanly(t);

  const double per_key = static_cast<double>(bytes) / kPresses;
  Report(s, Format("down key: %.1f bytes/key vs full redraw %zu bytes = %.3fx (target <= 400 bytes/key; "
                "redraw forced by a resize, start-up output %zu bytes; key sent as ESC %s)",
                per_key, redraw, per_key / static_cast<double>(redraw), startup, application ? "O B" : "[ B"),
         per_key <= 400);
}

// The first HH:MM:SS of the status row, or "".
std::string ClockShown(const PtySession& t) {
  const std::string row = Row(t, kStatusRow);
  auto digit = [&](size_t i) { return row[i] >= '0' && row[i] <= '9'; };
  for (size_t i = 0; i + 8 <= row.size(); ++i) {
    if (digit(i) && digit(i + 1) && row[i + 2] == ':' && digit(i + 3) && digit(i + 4) && row[i + 5] == ':' &&
        digit(i + 6) && digit(i + 7))
      return row.substr(i, 8);
  }
  return "";
}

void IdleCpu(const Setup& s) {
  constexpr int kIdleMs = 10000;
  PtySession t(s.bansan, RunFolder(s, "idle"), kRows, kCols);
  AwaitListScreen(t);
  std::string shown = ClockShown(t);
  if (shown.empty()) throw std::runtime_error("no clock on the status row");
  std::set<std::string> times;
  const double cpu_before = t.CpuSeconds(), sched_before = t.ScheduledSeconds();
  const auto start = Stopwatch::now();
  for (double left = kIdleMs; left > 0; left = kIdleMs - MsSince(start)) {
    t.Read(static_cast<int>(std::min(50.0, left)) + 1);
    const std::string now = ClockShown(t);
    if (!now.empty() && now != shown) times.insert(now), shown = now;
  }
  const double cpu = t.CpuSeconds() - cpu_before;
  const double sched = sched_before >= 0 ? t.ScheduledSeconds() - sched_before : -1;
  EndCleanly(t);

  const std::string sched_note = sched >= 0 ? Format(", %.1f ms on a CPU", sched * 1000) : "";
  const bool clock_ok = times.size() >= 9 && times.size() <= 11;
  Report(s, Format("idle CPU: %.3f s in 10 s vs budget 0.050 s = %.2fx (target <= 0.05 s%s); "
                "clock showed %zu new times (expect 9-11)",
                cpu, cpu / 0.05, sched_note.c_str(), times.size()),
         cpu <= 0.05 && clock_ok);
}

void PeakMemory(const Setup& s) {
  constexpr int kPages = 800, kBatch = 10;
  PtySession t(s.bansan, RunFolder(s, "memory"), kRows, kCols);
  AwaitListScreen(t);
  std::string batch;
  for (int i = 0; i < kBatch; ++i) batch += "\033[6~";
  for (int i = 0; i < kPages; i += kBatch) {
    t.Send(batch);
    t.Read(5);
  }
  t.Settle(300, 15000);
  if (!ShowsDish(t, kLastListRow, kDishes))
    throw std::runtime_error("paging did not reach the last dish; last list row: \"" + Row(t, kLastListRow) + "\"");
  // The high-water mark just before the program ends; the rusage of the reaped child would
  // also count this benchmark's own memory, which the fork copied into it before the exec.
  long kib = -1;
  EndCleanly(t, [&] { kib = t.PeakRssKib(); });
  if (kib < 0) throw std::runtime_error("no VmHWM in /proc/PID/status");
  const double mib = static_cast<double>(kib) / 1024.0;
  Report(s, Format("peak memory: %.1f MiB vs budget 8 MiB = %.2fx (target <= 8 MiB; VmHWM before exit)", mib, mib / 8.0),
         mib <= 8.0);
}

}  // namespace bench

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  // The terminal emulator needs the widths of UTF-8 characters.
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "");
  if (argc >= 5 && std::string(argv[1]) == "--peak-rss") return bench::PeakRssChild(argv[2], argv[3], argv + 4);
  const fs::path build = argc > 1 ? argv[1] : "build/bench";
  try {
    bench::Setup s;
    s.bansan = fs::absolute(build / "bansan").string();
    s.seed = fs::absolute(build / "bansan-seed").string();
    for (const auto& p : {s.bansan, s.seed})
      if (access(p.c_str(), X_OK) != 0) throw std::runtime_error(p + " is missing; build it first");
    bench::TempFolder temp;
    s.folder = temp.path();
    std::vector<bench::DataSet> data = {{"generated", s.folder + "/generated.miz"},
                                        {"ascii", s.folder + "/ascii.miz"},
                                        {"full-width", s.folder + "/full-width.miz"}};
    if (bench::Spawn({s.seed, data[0].db, "--generate", std::to_string(bench::kDishes)}, true) != 0)
      throw std::runtime_error("bansan-seed could not generate the dishes");
    for (size_t i = 1; i < data.size(); ++i) bench::WriteDishes(data[i].db, data[i].name, bench::kDishes);
    std::printf("bansan benchmarks on %d dishes (times are medians); data sets: generated by bansan-seed, "
                "short ASCII texts, full-width texts of every width; 0 to 6 ingredients\n",
                bench::kDishes);
    std::fflush(stdout);

    bool broke = false;
    using Figure = std::pair<const char*, void (*)(const bench::Setup&)>;
    const Figure per_data_set[] = {
        {"list build", bench::ListBuild}, {"sort and renumber", bench::SortAndRenumber},
        {"down key", bench::DownKey},     {"peak memory", bench::PeakMemory},
        {"K search", bench::NameSearch},  {"CSV export", bench::CsvExport},
        {"CSV import", bench::CsvImport}, {"CSV import from a spreadsheet", bench::SpreadsheetImport},
        {"pick list keys", bench::PickListKeys},
        {"F5 and back", bench::LongestAgoOrder}, {"version-1 start-up", bench::Migration},
        {"sort and renumber with the history", bench::RenumberWithHistory},
        {"F8 shopping list", bench::ShoppingList}, {"F8 move", bench::ShoppingMoveKeys},
        {"F9 week window", bench::WeekWindow}, {"F9 INS suggestion", bench::WeekSuggestion},
        {"find", bench::Find},
        {"find memory", bench::FindMemory},
    };
    // The idle program's CPU and the menus do not depend on the dishes: measured once.
    const Figure once[] = {{"idle CPU", bench::IdleCpu}, {"menu keys", bench::MenuKeys},
                           {"CSV import memory", bench::CsvImportMemory},
                           {"F8 memory", bench::ShoppingListMemory},
                           {"peaks by command", bench::PeaksByCommand}};
    for (size_t d = 0; d < data.size(); ++d) {
      s.data = data[d].name;
      s.db = data[d].db;
      std::vector<Figure> figures(std::begin(per_data_set), std::end(per_data_set));
      if (d == 0) figures.insert(figures.end(), std::begin(once), std::end(once));
      // BENCH_ONLY="CSV import" measures that figure alone, while one is being worked on;
      // BENCH_ONLY="version-1 start-up,sort and renumber with the history" those two.
      const char* only = std::getenv("BENCH_ONLY");
      const std::string wanted = only != nullptr ? "," + std::string(only) + "," : "";
      for (const auto& [name, run] : figures) {
        if (wanted.size() > 2 && wanted.find("," + std::string(name) + ",") == std::string::npos) continue;
        try {
          run(s);
        } catch (const std::exception& e) {
          std::printf("[%s] %s: not measured: %s\n", s.data.c_str(), name, e.what());
          std::fflush(stdout);
          broke = true;
        }
      }
    }
    return broke ? 1 : 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_bansan: %s\n", e.what());
    return 1;
  }
}
