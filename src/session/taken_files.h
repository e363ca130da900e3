// The files a name the user gives (the next dish file, a master list, a CSV export) must not
// stand for, since writing under that name would destroy them.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "session/program.h"

namespace session {

enum class Taken {
  kOpenDatabase,   // the dish database in use
  kNextDatabase,   // the dish file named for the next start
  kConfiguration,  // MIZORAN.CFG or its temporary file MIZORAN.CFB
  kJanruList,
  kBookList,
  kZairyouList,
};

struct TakenFile {
  Taken what;
  std::string path;  // host path
};

// Every such file of the run, with its host path (the open database only once it is open).
std::vector<TakenFile> TakenFiles(const Program& p);

// The first of the kinds in `which`, in TakenFiles' order, that host_path is: the same file
// (device and inode, or the same resolved path before it exists); the configuration also by
// its name in the current folder ignoring case. nullopt when it is none of them.
std::optional<Taken> TakenAs(const Program& p, const std::string& host_path,
                             std::initializer_list<Taken> which);
// The same among every file of the ledger: what no file the program writes for the user (the
// CSV export, the shopping list) may replace.
std::optional<Taken> TakenAs(const Program& p, const std::string& host_path);

// What such a file is, said after its name when a name for a file to write is refused
// (Shift-JIS): " は材料の一覧ファイルです." and so on.
const std::string& RefusalOf(Taken what);

}  // namespace session
