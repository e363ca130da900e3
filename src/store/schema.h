// The tables beside MN and the version of the file that has them. Version 1 files hold MN
// alone; version 2 adds the cooking history (COOKED) and the week's marks (MARKED), both keyed
// by the dish's NUMBER. MN itself is the same in both and never changed by the step between.
#pragma once

#include <string>

struct sqlite3;

namespace store {

inline constexpr int kSchemaVersion = 2;

// The statements that make the version-2 tables (for a new file, inside its transaction).
extern const char* const kVersion2Tables;

// Brings an open dish database to the current version: a version-1 file gets both tables in
// one transaction, each dish's valid HIZUKE as the first entry of its history; a version-2
// file that lost a table (dropped by another tool) gets it back empty. A file already as it
// should be is only read. Throws StoreError for a file of a later version, which this program
// must not write, and when the transaction fails (the file is then as it was).
void BringForward(sqlite3* db, const std::string& path);

}  // namespace store
