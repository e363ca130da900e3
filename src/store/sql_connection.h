// A connection as the store's statements run on it (store/table_sql.h): its handle, and the
// error its failures throw. The dish table is one; the file being brought to the current
// version is another, whose failures say so.
#pragma once

struct sqlite3;

namespace store {

class SqlConnection {
 public:
  virtual sqlite3* connection() const = 0;
  // Throws the StoreError that the connection's last failure calls for.
  [[noreturn]] virtual void ThrowLastError() const = 0;

 protected:
  ~SqlConnection() = default;
};

}  // namespace store
