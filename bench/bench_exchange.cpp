// The store's CSV import and export and its dish-name search, each against the sqlite3 tool
// doing the same work on the same file.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "bench.h"
#include "store/cooked_day.h"
#include "store/csv_table.h"
#include "store/dish_list.h"
#include "store/dish_table.h"
#include "store/files.h"
#include "text/sjis.h"
#include "text/text.h"

namespace bench {
namespace {

std::string Hex(std::string_view bytes) {
  std::string out;
  for (const unsigned char b : bytes) out += Format("%02X", b);
  return out;
}

std::string ReadWhole(const std::string& path) {
  std::string bytes;
  if (!store::ReadFile(path, bytes).ok()) throw std::runtime_error("cannot read " + path);
  return bytes;
}

size_t LinesIn(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return static_cast<size_t>(
      std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
}

// Runs the sqlite3 tool; its output, if any, goes to the file `output` (not timed by callers).
void Sqlite(const std::vector<std::string>& args, const std::string& output = "/dev/null") {
  std::vector<std::string> all = {"sqlite3"};
  all.insert(all.end(), args.begin(), args.end());
  all.insert(all.begin() + 2, {"-cmd", ".output " + output});
  if (Spawn(all, true) != 0) throw std::runtime_error("the sqlite3 CLI failed (Debian package sqlite3)");
}

// The lines the sqlite3 tool prints for a query.
size_t QueryLines(const Setup& s, const std::string& db, const std::string& sql) {
  const std::string out = s.folder + "/query.txt";
  Sqlite({db, sql}, out);
  return LinesIn(out);
}

// A new, empty dish database whose pages are on disk.
void FreshDb(const std::string& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
  store::DishTable::Create(path);
  CopyToDisk(path, path + ".copy");
  fs::rename(path + ".copy", path);
}

// The CSV file of every dish of the data set, written by the store's own export.
std::string CsvOf(const Setup& s) {
  const std::string path = s.folder + "/" + s.data + ".csv";
  if (fs::exists(path)) return path;
  store::DishTable table(s.db);
  std::vector<int> list;
  store::CollectDishes(table, store::Conditions{}, list, kDishes);
  const store::CsvExport out = store::ExportCsv(table, list);
  if (out.dishes != kDishes) throw std::runtime_error("the export wrote " + std::to_string(out.dishes) + " dishes");
  if (!store::ReplaceFile(path, out.content).ok()) throw std::runtime_error("cannot write " + path);
  return path;
}

// The same dishes as a household's spreadsheet saves them: UTF-8 after a byte-order mark, a
// header naming the columns in its own order, dates as 2026/12/01, the ingredients in one
// column, texts quoted where they hold a comma or a quote. With a date nobody can read in the
// last dish when refused is set.
std::string SpreadsheetOf(const Setup& s, bool refused) {
  const std::string path = s.folder + "/" + s.data + (refused ? "-refused" : "") + "-sheet.csv";
  if (fs::exists(path)) return path;
  auto text = [](std::string_view sjis) {
    const std::string utf8 = text::sjis::ToUtf8(text::Trim(sjis));
    if (utf8.find_first_of(",\"") == std::string::npos) return utf8;
    std::string quoted = "\"";
    for (const char c : utf8) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
  };
  std::string out = "\xEF\xBB\xBF料理名,作った日,分類,材料,調理時間,カロリー,出典,ページ,メモ\r\n";
  store::DishTable table(s.db);
  table.SetIndex("Normal");
  int n = 0;
  for (table.MoveFirst(); !table.AtEnd(); table.MoveNext()) {
    const store::Dish d = table.Read();
    std::string date = text::sjis::ToUtf8(text::Trim(d.hizuke));
    if (const int day = store::DayNumber(d.hizuke); day != 0)
      date = Format("%04d/%02d/%02d", day / 10000, day / 100 % 100, day % 100);
    if (refused && ++n == kDishes) date = "2026/13/45";
    std::string ingredients;
    for (int i = 1; i <= store::kIngredients; ++i) {
      const std::string one = text::Trim(d.Ingredient(i));
      if (one.empty()) continue;
      if (!ingredients.empty()) ingredients += text::sjis::Sj(u8"、");
      ingredients += one;
    }
    out += text(d.mizoran) + "," + date + "," + text(d.janru) + "," + text(ingredients) + "," +
           std::to_string(d.jikan) + "," + std::to_string(d.cal) + "," + text(d.book) + "," +
           std::to_string(d.page) + "," + text(d.memo) + "\r\n";
  }
  if (!store::ReplaceFile(path, out).ok()) throw std::runtime_error("cannot write " + path);
  return path;
}

// ".import F T" needs a table with the file's 14 items as its columns. It is made beside MN in
// a dish database, its columns typed as MN's, with MN's name index over the same columns. The
// numbers of the dishes, which the file does not hold, are the rows' rowids: in file order, as
// the store numbers them, with no index needed.
constexpr const char* kImportTable =
    "CREATE TABLE T (MIZORAN BLOB, JANRU BLOB, BOOK BLOB, PAGE INTEGER, JIKAN INTEGER, "
    "CAL INTEGER, HIZUKE BLOB, Z1 BLOB, Z2 BLOB, Z3 BLOB, Z4 BLOB, Z5 BLOB, Z6 BLOB, MEMO BLOB);"
    "CREATE INDEX TMindex ON T(MIZORAN, JANRU, BOOK, PAGE)";

}  // namespace

void CsvImport(const Setup& s) {
  constexpr int kRuns = 25;
  const std::string csv = CsvOf(s);
  const std::string ours_db = s.folder + "/import.miz", cli_db = s.folder + "/import-cli.miz";
  // What the import command does once it has the file's name: read it a piece at a time, add
  // the dishes.
  auto ours = [&] {
    store::DishTable table(ours_db);
    store::FileSource file(csv);
    const store::CsvImport result = store::ImportCsv(table, file, kDishes);
    if (!result.status.ok() || result.dishes != kDishes)
      throw std::runtime_error("the import added " + std::to_string(result.dishes) + " dishes");
  };
  auto cli = [&] {
    if (Spawn({"sqlite3", cli_db, "-cmd", ".mode csv", ".import " + csv + " T"}, true) != 0)
      throw std::runtime_error("the sqlite3 CLI did not import (Debian package sqlite3)");
  };
  std::vector<double> ours_ms, cli_ms, ratios;
  for (int run = 0; run <= kRuns; ++run) {  // run 0 fills the page cache and is not counted
    FreshDb(ours_db);
    FreshDb(cli_db);
    Sqlite({cli_db, kImportTable});
    CopyToDisk(cli_db, cli_db + ".copy");
    fs::rename(cli_db + ".copy", cli_db);
    // Each goes first in every other run, so neither always finds the disk busy with the
    // other's writes.
    for (int turn = 0; turn < 2; ++turn) {
      const bool ours_turn = (run + turn) % 2 == 0;
      const auto start = Stopwatch::now();
      ours_turn ? ours() : cli();
      if (run > 0) (ours_turn ? ours_ms : cli_ms).push_back(MsSince(start));
    }
    // The disk's flushes swing both sides alike from run to run: a run's two times are
    // compared with each other, and the figure is the median of those ratios.
    if (run > 0) ratios.push_back(ours_ms.back() / cli_ms.back());
    if (run == 0 && QueryLines(s, cli_db, "SELECT rowid FROM T") != static_cast<size_t>(kDishes))
      throw std::runtime_error("the sqlite3 CLI did not import every dish");
  }
  const double ratio = Median(ratios);
  Report(s, Format("CSV import: %.1f ms vs sqlite3 .import %.1f ms = %.2fx (target <= 1.2x; median ratio of %d "
                   "runs, quartiles %.2f-%.2f; both into a new file, committed to disk; ours also writes each "
                   "valid date into the cooking history)",
                   Median(ours_ms), Median(cli_ms), ratio, kRuns, Quantile(ratios, 0.25), Quantile(ratios, 0.75)),
         ratio <= 1.2);
}

void SpreadsheetImport(const Setup& s) {
  constexpr int kRuns = 25;
  const std::string sheet = SpreadsheetOf(s, false), old = CsvOf(s);
  const std::string db = s.folder + "/import-sheet.miz";
  auto import = [&](const std::string& csv) {
    store::DishTable table(db);
    store::FileSource file(csv);
    const store::CsvImport result = store::ImportCsv(table, file, kDishes);
    if (!result.status.ok() || result.dishes != kDishes)
      throw std::runtime_error(csv + ": the import added " + std::to_string(result.dishes) + " dishes: " +
                               text::sjis::ToUtf8(result.status.message()));
  };
  std::vector<double> sheet_ms, old_ms, ratios;
  for (int run = 0; run <= kRuns; ++run) {  // run 0 fills the page cache and is not counted
    for (int turn = 0; turn < 2; ++turn) {
      const bool sheet_turn = (run + turn) % 2 == 0;
      FreshDb(db);
      const auto start = Stopwatch::now();
      import(sheet_turn ? sheet : old);
      if (run > 0) (sheet_turn ? sheet_ms : old_ms).push_back(MsSince(start));
    }
    if (run > 0) ratios.push_back(sheet_ms.back() / old_ms.back());
  }
  const double ratio = Median(ratios);
  Report(s, Format("CSV import from a spreadsheet: %.1f ms vs the old system's format %.1f ms = %.2fx (target <= "
                   "1.3x; median ratio of %d runs, quartiles %.2f-%.2f; UTF-8, a header, 2026/12/01 dates, one "
                   "ingredients column, into a new file each)",
                   Median(sheet_ms), Median(old_ms), ratio, kRuns, Quantile(ratios, 0.25), Quantile(ratios, 0.75)),
         ratio <= 1.3);
}

void CsvExport(const Setup& s) {
  // The CSV items of a dish as the export writes them: texts without their blanks, the six
  // ingredients apart.
  constexpr const char* kSelect =
      "SELECT trim(MIZORAN), trim(JANRU), trim(BOOK), PAGE, JIKAN, CAL, trim(HIZUKE), "
      "trim(substr(ZAIRYOU, 1, 20)), trim(substr(ZAIRYOU, 21, 20)), trim(substr(ZAIRYOU, 41, 20)), "
      "trim(substr(ZAIRYOU, 61, 20)), trim(substr(ZAIRYOU, 81, 20)), trim(substr(ZAIRYOU, 101, 20)), "
      "trim(MEMO) FROM MN ORDER BY NUMBER";
  constexpr int kRuns = 11;
  const std::string ours_csv = s.folder + "/export.csv", cli_csv = s.folder + "/export-cli.csv";
  std::vector<double> ours, cli, writes;
  for (int run = 0; run <= kRuns; ++run) {
    // The export writes the listed dishes; the list is built before the command runs.
    store::DishTable table(s.db);
    std::vector<int> list;
    store::CollectDishes(table, store::Conditions{}, list, kDishes);
    auto start = Stopwatch::now();
    const store::CsvExport out = store::ExportCsv(table, list);
    const double made_ms = MsSince(start);
    if (!store::ReplaceFile(ours_csv, out.content).ok()) throw std::runtime_error("cannot write " + ours_csv);
    const double ours_ms = MsSince(start);
    if (out.dishes != kDishes) throw std::runtime_error("the export wrote " + std::to_string(out.dishes) + " dishes");

    start = Stopwatch::now();
    if (Spawn({"sqlite3", "-csv", s.db, "-cmd", ".output " + cli_csv, kSelect}, true) != 0)
      throw std::runtime_error("the sqlite3 CLI did not export (Debian package sqlite3)");
    const double cli_ms = MsSince(start);
    if (run == 0 && LinesIn(cli_csv) != static_cast<size_t>(kDishes))
      throw std::runtime_error("the sqlite3 CLI wrote " + std::to_string(LinesIn(cli_csv)) + " lines");
    if (run > 0) ours.push_back(ours_ms), cli.push_back(cli_ms), writes.push_back(ours_ms - made_ms);
  }
  const double a = Median(ours), b = Median(cli);
  Report(s, Format("CSV export: %.1f ms vs sqlite3 -csv SELECT %.1f ms = %.2fx (target <= 1.5x; "
                   "%.1f ms of it the safe write of the file, flushed to disk, which sqlite3 does not do)",
                   a, b, a / b, Median(writes)),
         a / b <= 1.5);
}

void NameSearch(const Setup& s) {
  // A piece of a name that a part of each data set's dishes hold.
  const std::string condition = s.data == "ascii" ? "12" : s.data == "full-width" ? text::sjis::Sj(u8"豆腐")
                                                                                  : text::sjis::Sj(u8"じゃが");
  const std::string query =
      "SELECT NUMBER FROM MN WHERE instr(MIZORAN, X'" + Hex(condition) + "') ORDER BY NUMBER";
  const size_t cli_found = QueryLines(s, s.db, query);
  constexpr int kRuns = 11;
  std::vector<double> ours, cli;
  size_t found = 0;
  for (int run = 0; run <= kRuns; ++run) {
    // What RET in the K field runs: the list built afresh with the name condition.
    auto start = Stopwatch::now();
    {
      store::DishTable table(s.db);
      std::vector<int> list;
      store::Conditions c;
      c.name = condition;
      store::CollectDishes(table, c, list, kDishes);
      found = list.size();
    }
    const double ours_ms = MsSince(start);
    start = Stopwatch::now();
    if (Spawn({"sqlite3", s.db, query}, true) != 0) throw std::runtime_error("the sqlite3 CLI did not run");
    const double cli_ms = MsSince(start);
    if (run > 0) ours.push_back(ours_ms), cli.push_back(cli_ms);
  }
  if (found != cli_found || found == 0)
    throw std::runtime_error(Format("the search found %zu dishes, the sqlite3 CLI %zu", found, cli_found));
  const double a = Median(ours), b = Median(cli);
  Report(s, Format("K search: %.1f ms vs sqlite3 instr() %.1f ms = %.2fx (target <= 1.5x; %zu dishes found)",
                   a, b, a / b, found),
         a / b <= 1.5);
}

void CsvImportMemory(const Setup& s) {
  struct File {
    std::string what;
    std::string bytes;
    int dishes;  // what the import adds
  };
  std::string dishes;
  if (!store::ReadFile(CsvOf(s), dishes).ok()) throw std::runtime_error("cannot read the exported dishes");
  const File files[] = {
      // As large as a text file the program reads may be.
      {"16 MiB of empty lines", [] {
         std::string b;
         for (size_t i = 0; i < store::kMaxTextFile / 2; ++i) b += "\r\n";
         return b;
       }(), 0},
      {"15 MiB of commas in one line", std::string(15u << 20, ',') + "\r\n", 0},
      {"16 MiB of lines of 13 commas", [] {
         std::string b;
         while (b.size() + 15 <= store::kMaxTextFile) b += ",,,,,,,,,,,,,\r\n";
         return b;
       }(), 0},
      {Format("%d dishes", kDishes), dishes, kDishes},
      {Format("%d dishes from a spreadsheet", kDishes), ReadWhole(SpreadsheetOf(s, false)), kDishes},
      // Every dish inserted, then all of them taken back.
      {Format("%d dishes from a spreadsheet, refused at the last", kDishes), ReadWhole(SpreadsheetOf(s, true)), 0},
  };
  for (const File& f : files) {
    const std::string folder = s.folder + "/import-memory";
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directory(folder);
    {
      std::ofstream out(folder + "/MIZORAN.CSV", std::ios::binary);
      out << f.bytes;
      std::ofstream keys(folder + "/keys");
      keys << "<F4> \"B\" <RET>\n";  // CSV import of the offered MIZORAN.CSV
      if (!out || !keys) throw std::runtime_error("cannot write the files in " + folder);
    }
    const PeakRss peak = MeasurePeakRss(folder, {s.bansan, "--script", "keys"});
    if (peak.status != 0) throw std::runtime_error(Format("bansan ended with status %d on %s", peak.status, f.what.c_str()));
    const size_t added = QueryLines(s, folder + "/MIZORAN.MIZ", "SELECT NUMBER FROM MN");
    if (added != static_cast<size_t>(f.dishes))
      throw std::runtime_error(Format("the import of %s added %zu dishes", f.what.c_str(), added));
    const double mib = static_cast<double>(peak.kib) / 1024.0;
    const double size_mib = static_cast<double>(f.bytes.size()) / (1 << 20);
    const double goal = 4 * size_mib + 16;
    Report(s, Format("CSV import memory, %s: %.1f MiB peak vs goal 4 x %.1f + 16 = %.1f MiB = %.2fx "
                     "(target <= 1x; ru_maxrss of bansan --script)",
                     f.what.c_str(), mib, size_mib, goal, mib / goal),
           mib <= goal);
  }
}

}  // namespace bench
