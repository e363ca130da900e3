// One run of the program per folder and per dish database: an exclusive flock taken without
// waiting and held, on a descriptor kept open (and closed on exec), until the process ends or
// the lock is destroyed. A killed run leaves no lock behind, and no lock file is made.
#pragma once

#include <stdexcept>
#include <string>

namespace store {

// Another run holds the folder or the database. The text is the whole message after
// "bansan: ".
class InUse : public std::runtime_error {
 public:
  explicit InUse(const std::string& shown_name)
      : std::runtime_error(shown_name + " は別の bansan が使っています") {}
};

class RunLock {
 public:
  RunLock() = default;
  ~RunLock();
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;

  // Takes the lock on the folder (folder true) or the file at path, in place of any held
  // before; throws InUse, naming it by shown_name, when another run holds it. A lock that
  // cannot be taken at all (the file cannot be opened, the file system knows no locks) is no
  // sign of another run: nothing is held then, and the run goes on as it would without locks.
  void Take(const std::string& path, bool folder, const std::string& shown_name);
  bool held() const { return fd_ >= 0; }

 private:
  void Release();
  int fd_ = -1;
};

}  // namespace store
