// The database as another tool sees it: SQL run on a connection of its own, the rows of a
// query as text, and the sqlite3 shell's output for a command (".dump MN").
#pragma once

#include <sqlite3.h>
#include <stdio.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

namespace testing_support {

inline void RunSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  char* err = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  const std::string why = err != nullptr ? err : "";
  sqlite3_free(err);
  sqlite3_close(db);
  if (rc != SQLITE_OK) throw std::runtime_error(why + "\n" + sql);
}

// Each row's columns joined by '|', NULL as "NULL".
inline std::vector<std::string> Rows(const std::string& path, const std::string& sql) {
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    const std::string why = sqlite3_errmsg(db);
    sqlite3_close(db);
    throw std::runtime_error(why + "\n" + sql);
  }
  while (sqlite3_step(st) == SQLITE_ROW) {
    std::string row;
    for (int c = 0; c < sqlite3_column_count(st); ++c) {
      if (c > 0) row += '|';
      const auto* t = sqlite3_column_text(st, c);
      row += t != nullptr ? reinterpret_cast<const char*>(t) : "NULL";
    }
    rows.push_back(row);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}

// What `sqlite3 PATH 'COMMAND'` prints; the path and the command must hold no single quote.
inline std::string Shell(const std::string& path, const std::string& command) {
  const std::string line = "sqlite3 -batch '" + path + "' '" + command + "'";
  FILE* out = popen(line.c_str(), "r");
  if (out == nullptr) throw std::runtime_error("cannot run " + line);
  std::string text;
  std::array<char, 4096> buf;
  for (size_t n; (n = fread(buf.data(), 1, buf.size(), out)) > 0;) text.append(buf.data(), n);
  if (pclose(out) != 0) throw std::runtime_error(line + " failed");
  return text;
}

}  // namespace testing_support
