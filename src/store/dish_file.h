// The dish database as a file: made new, judged by its header before SQLite opens it, opened
// as a connection, and each failure of that connection said so that the user can act.
#pragma once

#include <string>

#include "store/sqlite_handle.h"

namespace store {

// The reason a file that is not one of ours gives, alone or before what else was found.
extern const char* const kNotDishDatabase;

// Makes a new database file with the empty table MN, its indexes and the tables beside it.
// Fails when a file of that name exists; a file half made is removed again.
void CreateDishFile(const std::string& path);

// Judges the file by its first 100 bytes, read without SQLite, so that a file of another kind
// or another program's database is never locked, recovered or journalled by us. Throws the
// StoreError that opening it would give.
void CheckDishFileHeader(const std::string& path);

// A read-write connection to an existing file, which waits a while for another program's lock.
SqliteDb OpenDishConnection(const std::string& path);

// Throws the StoreError for the last failure of the connection to the file at path; a StoreBusy
// when another program held the database longer than the connection waits.
[[noreturn]] void ThrowDishFileError(sqlite3* db, const std::string& path);

}  // namespace store
