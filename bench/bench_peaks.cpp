// The memory each command of the list screen reaches on the largest ledgers: 9,999 dishes (as
// many as the list shows) and 32,767 (as many as the numbers allow, written by another
// program), every field filled, twenty dates each in the history and every dish marked. The
// figure is the high-water mark of `bansan --script`, start-up included, against the goal for
// that size; the sqlite3 shell doing a command's table work shows what the data costs alone.
// The CSV import of other files has figures of its own.
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench.h"
#include "store/csv_table.h"
#include "store/dish.h"
#include "store/dish_list.h"
#include "store/dish_table.h"
#include "store/files.h"

namespace bench {
namespace {

// n dishes, numbered so that renumbering moves every one, with every text at its full width
// (the dish's number, then kanji), a date, twenty days of history and a mark.
std::string FullLedger(const Setup& s, int n) {
  const std::string path = s.folder + "/full-" + std::to_string(n) + ".miz";
  if (fs::exists(path)) return path;
  store::DishTable::Create(path);
  {
    store::DishTable table(path);
    auto text = [](int i, int width) {
      std::string t = Format("%05d", i);
      while (t.size() + 2 <= static_cast<size_t>(width)) t += "\x8C\xA3";  // 献
      t.resize(static_cast<size_t>(width), ' ');
      return t;
    };
    store::DishTable::Transaction work(table);
    for (int i = 1; i <= n; ++i) {
      store::Dish d;
      d.number = n + 1 - i;
      d.mizoran = text(i, store::kNameWidth);
      d.janru = text(i % 300, store::kJanruWidth);
      d.book = text(i % 300, store::kBookWidth);
      d.page = i % 999;
      d.jikan = i % 180;
      d.cal = i % 2000;
      for (int k = 1; k <= store::kIngredients; ++k) d.SetIngredient(k, text((i + k) % 1000, store::kIngredientWidth));
      d.hizuke = Format("%02d%02d%02d", 10 + i % 16, 1 + i % 12, 1 + i % 28);
      d.memo = text(i, store::kMemoWidth);
      table.Insert(d);
    }
    work.Commit();
  }
  Sql(path, "BEGIN; WITH RECURSIVE d(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM d WHERE k < 19) "
            "INSERT INTO COOKED SELECT NUMBER, date('2010-01-01', '+' || ((NUMBER * 7 + k * 101) % 6000) || ' days') "
            "FROM MN, d WHERE true ON CONFLICT DO NOTHING;"
            "INSERT INTO MARKED SELECT NUMBER FROM MN; COMMIT;");
  return path;
}

}  // namespace

void PeaksByCommand(const Setup& s) {
  struct Command {
    const char* what;
    const char* keys;
    bool csv = false;              // MIZORAN.CSV beside the ledger: every dish of it, exported
    const char* writes = nullptr;  // the file the command makes
    double own_goal_mib = 0;       // a goal of its own, at every size, instead of the size's
  };
  std::string thirteen;
  for (int i = 0; i < 13; ++i) thirteen += "<RET> ";
  const std::string modify = "<RET> \"x\" " + thirteen;
  const Command commands[] = {
      {"start-up", ""},
      {"sort and renumber", "<CLR>"},
      {"F5 and back", "<F5> <F5>"},
      {"F6", "<F6> <RET>"},
      {"F7 and its DEL", "<F7> <DEL> <RET> <ESC>"},
      {"Space", "<SPACE>"},
      // The find reads the texts' readings with a dictionary: its goal is a run's of its own.
      {"find", "\"/\" \"zzz\" <RET> <RET>", false, nullptr, 16},
      {"K condition", "\"K\" \"zzz\" <RET>"},
      {"CSV export", "<F4> \"C\" <CLR> \"OUT.CSV\" <RET>", false, "OUT.CSV"},
      // The ledger is full: the import of its own dishes is refused, the file read first.
      {"CSV import refused", "<F4> \"B\" <RET> <RET>", true},
      // The window, the prompt offering KAIMONO.TXT, the write and its message.
      {"F8 shopping list", "<F8> <RET> <RET> <RET>", false, "KAIMONO.TXT"},
      {"change a dish", modify.c_str()},
      {"delete", "<DEL> <RET>"},
  };
  struct Size {
    int dishes;
    double goal_mib;
  } const sizes[] = {{kDishes, 10}, {32767, 16}};
  for (const Size& size : sizes) {
    const std::string db = FullLedger(s, size.dishes);
    // The sqlite3 shell renumbering the same file: what the table work costs without us.
    const std::string shell_folder = s.folder + "/peaks-shell";
    fs::create_directories(shell_folder);
    CopyToDisk(db, shell_folder + "/MIZORAN.MIZ");
    const PeakRss shell = MeasurePeakRss(
        shell_folder, {"/usr/bin/sqlite3", "MIZORAN.MIZ",
                       "UPDATE MN SET NUMBER = r.n FROM (SELECT rowid AS id, row_number() OVER (ORDER BY MIZORAN, JANRU, "
                       "BOOK, PAGE) AS n FROM MN) AS r WHERE MN.rowid = r.id"});
    const std::string csv = db + ".csv";
    if (!fs::exists(csv)) {
      store::DishTable table(db);
      std::vector<int> all;
      store::CollectDishes(table, store::Conditions{}, all, size.dishes);
      const store::CsvExport out = store::ExportCsv(table, all);
      if (out.dishes != size.dishes || !store::ReplaceFile(csv, out.content).ok())
        throw std::runtime_error("cannot export the dishes to " + csv);
    }
    for (const Command& c : commands) {
      const std::string folder = s.folder + "/peaks-" + std::to_string(size.dishes);
      std::error_code ignored;
      fs::remove_all(folder, ignored);
      fs::create_directory(folder);
      CopyToDisk(db, folder + "/MIZORAN.MIZ");
      if (c.csv) fs::copy_file(csv, folder + "/MIZORAN.CSV");
      {
        // More dishes than the list shows: start-up says so and waits for RET.
        std::ofstream keys(folder + "/keys");
        keys << (size.dishes > kDishes ? "<RET> " : "") << c.keys << "\n";
        if (!keys) throw std::runtime_error("cannot write the keys in " + folder);
      }
      const PeakRss peak = MeasurePeakRss(folder, {s.bansan, "--script", "keys"});
      if (peak.status != 0) throw std::runtime_error(Format("bansan ended with status %d on %s", peak.status, c.what));
      if (c.writes != nullptr && !fs::exists(folder + "/" + c.writes))
        throw std::runtime_error(Format("%s wrote no %s", c.what, c.writes));
      const double mib = static_cast<double>(peak.kib) / 1024.0;
      const double goal = c.own_goal_mib > 0 ? c.own_goal_mib : size.goal_mib;
      Report(s, Format("peak at %d dishes, %s: %.1f MiB vs goal %.0f MiB = %.2fx (target <= 1x; ru_maxrss of bansan "
                       "--script; the sqlite3 shell renumbering the file: %.1f MiB)",
                       size.dishes, c.what, mib, goal, mib / goal, static_cast<double>(shell.kib) / 1024.0),
             mib <= goal);
    }
  }
}

}  // namespace bench
