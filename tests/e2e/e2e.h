// Runs the real bansan binary in its script mode inside a fresh folder and reads back its
// snapshots, so screen tests say what a person would see.
#pragma once

#include <string>
#include <vector>

#include "store/dish.h"
#include "support/temp_dir.h"

namespace e2e {

struct Snapshot {
  std::string header;               // "=== snap 1 cursor 19 7 shown beeps 0"
  std::vector<std::string> rows;    // 25 rows of 80 columns, UTF-8
  std::vector<std::string> colours; // 25 rows of 160 letters, with --colours
  // Row r (1-25) without trailing blanks.
  std::string Row(int r) const;
  int beeps() const;
};

struct Result {
  int status = -1;
  std::string out, err;
  std::vector<Snapshot> snaps;  // the numbered ones, then the final one
  const Snapshot& Final() const { return snaps.back(); }
};

// A dish from UTF-8 texts: {number, name, genre, book, page, time, calories}.
store::Dish MakeDish(int number, const std::string& name, const std::string& genre = "",
                     const std::string& book = "", int page = 0, int jikan = 0, int cal = 0,
                     const std::vector<std::string>& ingredients = {},
                     const std::string& hizuke = "", const std::string& memo = "");

class Folder {
 public:
  Folder() : dir_(false) {}
  const std::string& path() const { return dir_.path(); }
  testing_support::TempDir& dir() { return dir_; }
  // Writes a UTF-8 text as Shift-JIS with CR LF line ends.
  void WriteSjisLines(const std::string& name, const std::vector<std::string>& utf8_lines);
  // Creates the dish database (default name) holding these dishes.
  void Dishes(const std::vector<store::Dish>& dishes, const std::string& name = "MIZORAN.MIZ");
  // Runs bansan --script with the given key script; extra_args go before the database name.
  Result Script(const std::string& keys, const std::vector<std::string>& extra_args = {},
             const std::string& clock = "2026-12-20 10:00:00", bool colours = false);

 private:
  testing_support::TempDir dir_;
};

// The Shift-JIS bytes of a UTF-8 test text.
std::string Sjis(const std::string& utf8);
// The same, blank-padded to width bytes, as the program stores a field.
std::string Padded(const std::string& utf8, size_t width);

}  // namespace e2e
