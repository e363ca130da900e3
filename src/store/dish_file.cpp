#include "store/dish_file.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "store/fd.h"
#include "store/schema.h"
#include "store/store_error.h"

namespace store {

const char* const kNotDishDatabase = "献立データベースではありません";

namespace {

// How long a statement waits for another program's lock on the file before it fails.
constexpr int kBusyTimeoutMs = 5000;

std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// This SQLite takes a name beginning "file:" as a URI whose query can pick the mode or the
// VFS; the user's file name must stay a plain file name.
std::string SqliteName(const std::string& path) {
  return path.rfind("file:", 0) == 0 ? "./" + path : path;
}

// Before SQLite's first use: its allocator keeps no statistics, which would take a global
// lock at every allocation of an import or a table walk. A call after SQLite is in use (a
// test's own connection came first) is refused by SQLite and changes nothing.
void ConfigureSqliteOnce() {
  static const bool configured = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return true;
  }();
  (void)configured;
}

}  // namespace

void CreateDishFile(const std::string& path) {
  {
    // O_EXCL: an existing file of that name is never taken over, not even one made a moment ago.
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd.get() < 0) {
      if (errno == EEXIST) throw StoreError(path, "同じ名前のファイルがすでにあります");
      throw StoreError(path, Errno("ファイルを作れません"));
    }
  }
  try {
    const SqliteDb db = OpenDishConnection(path);
    CreateSchema(db.get(), path);
  } catch (...) {
    // The file is ours and half made; the connection is closed, so the transaction is undone.
    ::unlink(path.c_str());
    throw;
  }
}

void CheckDishFileHeader(const std::string& path) {
  // O_NONBLOCK: a FIFO of that name must not hold the start-up waiting for a writer.
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) throw StoreError(path, Errno("ファイルを開けません"));
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) throw StoreError(path, Errno("ファイルを読めません"));
  if (!S_ISREG(st.st_mode)) throw StoreError(path, std::string(kNotDishDatabase) + "（通常のファイルではありません）");
  unsigned char header[100];
  size_t got = 0;
  while (got < sizeof header) {
    const ssize_t n = ::read(fd.get(), header + got, sizeof header - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw StoreError(path, Errno("ファイルを読めません"));
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  if (got < sizeof header || std::memcmp(header, "SQLite format 3", 16) != 0) {
    throw StoreError(path, kNotDishDatabase);
  }
  const uint32_t id = uint32_t{header[68]} << 24 | uint32_t{header[69]} << 16 |
                      uint32_t{header[70]} << 8 | uint32_t{header[71]};
  if (id != kApplicationId) {
    throw StoreError(path, std::string(kNotDishDatabase) + "（別のプログラムのデータベースです）");
  }
}

SqliteDb OpenDishConnection(const std::string& path) {
  ConfigureSqliteOnce();
  sqlite3* raw = nullptr;
  // NOMUTEX: the program runs on one thread, and every call on the connection would otherwise
  // take and give back its lock; a table walk or an import makes millions of them.
  const int rc = sqlite3_open_v2(SqliteName(path).c_str(), &raw,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  SqliteDb db(raw);
  if (rc != SQLITE_OK) {
    throw StoreError(path, std::string("ファイルを開けません: ") +
                               (raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
  }
  // Another program (the sqlite3 shell, a backup) may hold the file a moment; wait for it.
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  return db;
}

// What went wrong, said so that the user can act: the SQLite text alone ("attempt to write a
// readonly database" for a file deleted under the program) points the wrong way.
void ThrowDishFileError(sqlite3* db, const std::string& path) {
  const int code = sqlite3_extended_errcode(db);
  const char* what = nullptr;
  if (code == SQLITE_READONLY_DBMOVED) {
    what = "データベースのファイルが削除されたか移動されました";
  } else {
    switch (code & 0xFF) {
      case SQLITE_FULL:
        what = "ディスクの空きがありません";
        break;
      case SQLITE_READONLY:
      case SQLITE_PERM:
      case SQLITE_AUTH:
        what = "データベースのファイルに書き込めません";
        break;
      case SQLITE_BUSY:
      case SQLITE_LOCKED:
        what = "ほかのプログラムがデータベースを使用中です";
        break;
      case SQLITE_CORRUPT:
      case SQLITE_NOTADB:
        what = "データベースのファイルが壊れています";
        break;
      case SQLITE_IOERR:
        what = "データベースのファイルを読み書きできません";
        break;
      default:
        what = "データベースの操作に失敗しました";
        break;
    }
  }
  const std::string reason = std::string(what) + ": " + sqlite3_errmsg(db);
  if ((code & 0xFF) == SQLITE_BUSY || (code & 0xFF) == SQLITE_LOCKED) throw StoreBusy(path, reason);
  throw StoreError(path, reason);
}

}  // namespace store
