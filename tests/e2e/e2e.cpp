/*
 * Builds Shift-JIS test data, runs the program on it in a child process and turns the screens it
 * prints into snapshots. A test fills a folder with dishes and text files, then calls Script,
 * which starts the binary inside that folder, waits for it to end and parses its captured output.
 * The folder is the state that runs share, so a second Script works on the files the first one
 * left.
 */
#include "e2e/e2e.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "store/dish_table.h"
#include "store/files.h"
#include "text/sjis.h"
#include "text/text.h"

namespace e2e {

std::string Sjis(const std::string& utf8) {
  auto s = text::sjis::FromUtf8(utf8);
  if (!s) throw std::runtime_error("no Shift-JIS form: " + utf8);
  return *s;
}

// Width counts bytes, not characters: 和食 is 4 bytes, so width 20 adds 16 blanks. A longer text is
// cut to width.
std::string Padded(const std::string& utf8, size_t width) {
  std::string s = Sjis(utf8);
  s.resize(width, ' ');
  return s;
}

std::string Snapshot::Row(int r) const {
  // A row outside the snapshot throws, r = 0 too, since -1 becomes a huge index.
  std::string s = rows.at(static_cast<size_t>(r - 1));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

int Snapshot::beeps() const { return std::stoi(header.substr(header.rfind(' ') + 1)); }

store::Dish MakeDish(int number, const std::string& name, const std::string& genre,
                     const std::string& book, int page, int jikan, int cal,
                     const std::vector<std::string>& ingredients, const std::string& hizuke,
                     const std::string& memo) {
  store::Dish d;
  d.number = number;
  d.mizoran = Sjis(name);
  d.janru = Sjis(genre);
  d.book = Sjis(book);
  d.page = page;
  d.jikan = jikan;
  d.cal = cal;
  for (size_t i = 0; i < ingredients.size(); ++i) d.SetIngredient(static_cast<int>(i + 1), Sjis(ingredients[i]));
  d.hizuke = hizuke;
  d.memo = Sjis(memo);
  d.Normalize();
  return d;
}

void Folder::WriteSjisLines(const std::string& name, const std::vector<std::string>& utf8_lines) {
  std::string bytes;
  for (const auto& l : utf8_lines) bytes += Sjis(l) + "\r\n";
  dir_.Write(name, bytes);
}

// An existing database is kept and added to, so a second call extends the first one's dishes.
void Folder::Dishes(const std::vector<store::Dish>& dishes, const std::string& name) {
  const std::string path = dir_.File(name);
  if (!store::FileExists(path)) store::DishTable::Create(path);
  store::DishTable table(path);
  store::DishTable::Transaction work(table);
  for (const auto& d : dishes) table.Insert(d);
  work.Commit();
}

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Lines outside a snapshot block are skipped. The colours flag must match the run's --colours: if
// set without it, the next snapshot's header and rows would be taken for colour lines.
std::vector<Snapshot> ParseSnapshots(const std::string& out, bool colours) {
  std::vector<Snapshot> snaps;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("=== ", 0) != 0) continue;
    Snapshot s;
    s.header = line;
    // The count is tested before reading, so no 26th line is consumed and lost.
    for (int r = 0; r < 25 && std::getline(in, line); ++r) s.rows.push_back(line);
    if (colours)
      for (int r = 0; r < 25 && std::getline(in, line); ++r) s.colours.push_back(line);
    snaps.push_back(std::move(s));
  }
  return snaps;
}

}  // namespace

Result Folder::Script(const std::string& keys, const std::vector<std::string>& extra_args,
                   const std::string& clock, bool colours) {
  dir_.Write("keys.txt", keys);
  std::vector<std::string> args = {BANSAN_BINARY, "--script", dir_.File("keys.txt")};
  if (!clock.empty()) args.insert(args.end(), {"--clock", clock});
  if (colours) args.push_back("--colours");
  args.insert(args.end(), extra_args.begin(), extra_args.end());
  const std::string out_path = dir_.File(".out"), err_path = dir_.File(".err");

  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir_.path().c_str()) != 0) _exit(127);
    std::freopen(out_path.c_str(), "w", stdout);
    std::freopen(err_path.c_str(), "w", stderr);
    std::freopen("/dev/null", "r", stdin);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit ends the child without running the exit handlers copied
    // from the test process.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  Result run;
  // A run ended by a signal gets a nonzero status too: signal 11 gives 139.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = Slurp(out_path);
  run.err = Slurp(err_path);
  std::remove(out_path.c_str());
  std::remove(err_path.c_str());
  run.snaps = ParseSnapshots(run.out, colours);
  return run;
}

}  // namespace e2e
