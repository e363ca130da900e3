// The failures of the store, each naming the file it was working on.
#pragma once

#include <stdexcept>
#include <string>

namespace store {

// Any failure of the store: the file is not a dish database, the disk failed, a value is out
// of range, the file was deleted or is locked by another program for more than 5 seconds.
// Commands do not handle it; the program ends cleanly with its message.
class StoreError : public std::runtime_error {
 public:
  StoreError(const std::string& file, const std::string& reason)
      : std::runtime_error(file + ": " + reason), file_(file), reason_(reason) {}
  const std::string& file() const { return file_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string file_, reason_;
};

// The store error of a database another program kept locked for longer than the store waits
// (5 seconds): nothing was written, and the same write may succeed when tried again.
class StoreBusy : public StoreError {
 public:
  using StoreError::StoreError;
};

}  // namespace store
