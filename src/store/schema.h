// The schema of a dish database, written here alone: the table MN and its two indexes, the
// tables beside MN, the file's application id and its version. Version 1 files hold MN
// alone; version 2 adds the cooking history (COOKED) and the week's marks (MARKED), both keyed
// by the dish's NUMBER; version 3 adds the shop's shelf order of ingredients (SHELF), the
// staples left off every shopping list (STAPLE), both keyed by the ingredient's text, and the
// week's plan of dishes on days (PLAN), keyed by day and NUMBER. MN itself is the same in all
// of them and never changed by a step between.
#pragma once

#include <cstdint>
#include <string>

struct sqlite3;

namespace store {

inline constexpr int kSchemaVersion = 3;
// PRAGMA application_id of every dish database, in its header: "BNSS".
inline constexpr uint32_t kApplicationId = 1112429395;

// Makes every table and index of the current version in the new, empty file at the other end
// of db, in one transaction, with the application id and the version. Throws StoreError, the
// file left empty, when it fails.
void CreateSchema(sqlite3* db, const std::string& path);

// Brings an open dish database to the current version in one transaction: an older file gets
// the tables it lacks, and a version-1 file each dish's valid HIZUKE as the first entry of its
// history; a current file that lost a table (dropped by another tool) gets it back empty. A file already as it
// should be is only read. Throws StoreError for a file of a later version, which this program
// must not write, and when the transaction fails (the file is then as it was).
void BringForward(sqlite3* db, const std::string& path);

}  // namespace store
