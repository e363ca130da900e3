// The find of the list screen (/) against the sqlite3 tool looking for the same bytes in the
// same five texts (name, genre, book, ingredients, memo): a text that only the last dish holds,
// in its memo, typed in another way than stored. Looked for by its letters (hiragana for
// half-width katakana), and by how its kanji are read, in kana and in Latin letters. The first
// find of a run reads every distinct text once; later ones only match.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "bench.h"
#include "edit/find.h"
#include "store/dish_find.h"
#include "store/dish_list.h"
#include "store/dish_table.h"
#include "text/find_key.h"
#include "text/kanji_reader.h"
#include "text/readings.h"
#include "text/sjis.h"

namespace bench {

namespace {

using text::sjis::Sj;

// The keys looked for, with the stored text each finds and how it is typed.
struct Key {
  const char* what;
  const char8_t* stored;
  const char8_t* typed;
};
const Key kKeys[] = {
    {"letters", u8"ﾋﾞｰﾌｼﾁｭｰ", u8"びーふしちゅー"},
    {"reading in kana", u8"唐揚げ", u8"からあげ"},
    {"reading in Latin letters", u8"唐揚げ", u8"karaage"},
};

std::string Hex(const std::string& bytes) {
  std::string hex;
  for (const unsigned char b : bytes) hex += Format("%02X", b);
  return hex;
}

// The data set with the last dish's memo holding the texts found.
std::string FindDatabase(const Setup& s) {
  const std::string db = s.folder + "/" + s.data + "-find.miz";
  if (fs::exists(db)) return db;
  CopyToDisk(s.db, db);
  store::DishTable table(db);
  table.FindByNumber(kDishes);
  const store::DishRow read = table.ReadRow();
  store::Dish d = read.dish;
  d.memo = Sj(u8"ﾋﾞｰﾌｼﾁｭｰﾉﾀﾞｼ 鶏の唐揚げ");
  d.Normalize();
  table.UpdateRow(read, d);
  return db;
}

// What the sqlite3 tool takes to look for the stored bytes in the five texts, from its start.
double CliMs(const std::string& db, const std::string& stored) {
  const std::string x = "X'" + Hex(stored) + "'";
  const std::string query = "SELECT NUMBER FROM MN WHERE instr(MIZORAN, " + x + ") OR instr(JANRU, " + x +
                            ") OR instr(BOOK, " + x + ") OR instr(ZAIRYOU, " + x + ") OR instr(MEMO, " + x +
                            ") ORDER BY NUMBER";
  constexpr int kRuns = 11;
  std::vector<double> cli;
  for (int run = 0; run <= kRuns; ++run) {  // run 0 fills the page cache and is not counted
    const auto start = Stopwatch::now();
    if (Spawn({"sqlite3", db, query}, true) != 0) throw std::runtime_error("the sqlite3 CLI did not run");
    if (run > 0) cli.push_back(MsSince(start));
  }
  return Median(cli);
}

// One run of the program's find, in a process of its own so that its first find is the
// first of a run: the kanji library and the readings start empty. What RET in the find field
// runs, from the first dish, with the table opened as the sqlite3 tool opens it: the first
// find, then later ones.
struct RunTimes {
  double first_ms = 0;
  std::vector<double> later_ms;
  size_t texts = 0;  // held by the readings afterwards
};

RunTimes TimedRun(const std::string& db, const std::vector<int>& list, const std::string& typed, int later) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("no pipe");
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    std::vector<double> out;
    text::Readings readings;
    int entry = 0;
    for (int run = 0; run <= later; ++run) {
      const auto start = Stopwatch::now();
      store::DishTable table(db);
      const std::vector<int> found = store::NumbersHolding(table, text::FindKey(typed), &readings);
      entry = edit::NextFound(list, 1, found, true);
      out.push_back(MsSince(start));
    }
    out.push_back(entry);
    out.push_back(static_cast<double>(readings.texts_held()));
    const size_t bytes = out.size() * sizeof(double);
    _exit(write(fds[1], out.data(), bytes) == static_cast<ssize_t>(bytes) ? 0 : 1);
  }
  close(fds[1]);
  std::vector<double> in(static_cast<size_t>(later) + 3);
  const ssize_t got = read(fds[0], in.data(), in.size() * sizeof(double));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (got != static_cast<ssize_t>(in.size() * sizeof(double)) || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("the timed find did not report");
  if (static_cast<int>(in[in.size() - 2]) != kDishes)
    throw std::runtime_error(Format("the find went to entry %d, not to the last dish", static_cast<int>(in[in.size() - 2])));
  RunTimes t;
  t.first_ms = in[0];
  t.later_ms.assign(in.begin() + 1, in.end() - 2);
  t.texts = static_cast<size_t>(in.back());
  return t;
}

}  // namespace

void Find(const Setup& s) {
  const int words = text::OpenKanjiWords(text::KanjiDictionaryPath().words);
  if (words < 0)
    throw std::runtime_error("no kanji dictionary at " + text::KanjiDictionaryPath().words + " (Debian package kakasi-dic)");
  close(words);
  const std::string db = FindDatabase(s);
  std::vector<int> list;
  {
    store::DishTable table(db);
    store::CollectDishes(table, store::Conditions{}, list, kDishes);
  }
  constexpr int kFirstRuns = 7, kLater = 11;
  for (const Key& k : kKeys) {
    const double cli = CliMs(db, Sj(k.stored));
    std::vector<double> first, later;
    size_t texts = 0;
    for (int run = 0; run < kFirstRuns; ++run) {
      const RunTimes t = TimedRun(db, list, Sj(k.typed), kLater);
      if (run == 0) continue;  // fills the page cache
      first.push_back(t.first_ms);
      later.insert(later.end(), t.later_ms.begin(), t.later_ms.end());
      texts = t.texts;
    }
    const double a = Median(first), b = Median(later);
    Report(s, Format("find (/) by %s: first %.1f ms = %.2fx, later %.1f ms = %.2fx vs sqlite3 instr() of the five "
                     "texts %.1f ms (targets <= 8x and <= 1.5x; the last dish found, its table opened; %zu texts read)",
                     k.what, a, a / cli, b, b / cli, cli, texts),
           a / cli <= 8 && b / cli <= 1.5);
  }
}

namespace {

// Whether the program has a file of the kanji dictionary open.
bool HoldsDictionary(pid_t pid) {
  const std::string words = fs::weakly_canonical(text::KanjiDictionaryPath().words).string();
  std::error_code e;
  for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", e)) {
    std::error_code ignored;
    if (fs::read_symlink(fd.path(), ignored).string() == words) return true;
  }
  return false;
}

}  // namespace

void FindMemory(const Setup& s) {
  const std::string folder = s.folder + "/" + s.data + "-find-memory";
  fs::create_directory(folder);
  fs::copy_file(FindDatabase(s), folder + "/MIZORAN.MIZ", fs::copy_options::overwrite_existing);
  PtySession t(s.bansan, folder, kRows, kCols);
  AwaitListScreen(t);
  const long startup_kib = t.PeakRssKib();
  if (HoldsDictionary(t.pid())) throw std::runtime_error("the dictionary is open before any find");
  t.Send("/");
  t.Settle(200, 3000);
  t.Send(reinterpret_cast<const char*>(u8"からあげ"));
  t.Settle(200, 3000);
  t.Send("\r");
  t.Settle(300, 15000);
  if (t.screen().RowText(15).find(Format("%5d. ", kDishes)) != 0)
    throw std::runtime_error("the find did not reach the last dish; last list row: \"" + t.screen().RowText(15) + "\"");
  if (!HoldsDictionary(t.pid())) throw std::runtime_error("the find read no kanji");
  long kib = -1;
  EndCleanly(t, [&] { kib = t.PeakRssKib(); });
  const double mib = static_cast<double>(kib) / 1024.0, startup = static_cast<double>(startup_kib) / 1024.0;
  Report(s, Format("find memory: %.1f MiB vs budget 16 MiB = %.2fx (target <= 16 MiB; VmHWM before exit of a run "
                   "that found by reading; %.1f MiB before the find, the dictionary not yet open)",
                   mib, mib / 16.0, startup),
         mib <= 16.0);
}

}  // namespace bench
