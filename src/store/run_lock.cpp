#include "store/run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace store {

RunLock::~RunLock() { Release(); }

void RunLock::Release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void RunLock::Take(const std::string& path, bool folder, const std::string& shown_name) {
  Release();
  // Read-only is enough for flock. O_NONBLOCK: a FIFO put in the file's place must not hold
  // the start-up.
  const int flags = folder ? O_RDONLY | O_DIRECTORY | O_CLOEXEC
                           : O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  const int fd = ::open(path.c_str(), flags);
  if (fd < 0) return;
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) {
    fd_ = fd;
    return;
  }
  const bool busy = errno == EWOULDBLOCK;
  ::close(fd);
  if (busy) throw InUse(shown_name);
}

}  // namespace store
