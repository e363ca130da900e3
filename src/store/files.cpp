#include "store/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "store/fd.h"
#include "tui/sjis.h"

namespace store {

std::string HostPath(const std::string& sjis_name) { return tui::sjis::ToUtf8(sjis_name); }

namespace {

using tui::sjis::Sj;

// The folder holding a path, for the fsync that makes a rename durable.
std::string Folder(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Why a write failed, in words the user can act on. `culprit` is the file the failing call
// was about: a folder standing in the temporary file's place is named, not the target.
std::string Reason(int err, const std::string& culprit) {
  switch (err) {
    case ENOSPC:
    case EDQUOT:
      return Sj(u8"ディスクの空きがありません");
    case EACCES:
    case EPERM:
    case EROFS:
      return Sj(u8"書き込みが許可されていません");
    case ENOENT:
    case ENOTDIR:
      return Sj(u8"フォルダがありません");
    case EISDIR:
      return culprit + Sj(u8" がフォルダです");
    case ENAMETOOLONG:
      return Sj(u8"名前が長すぎます");
    default:
      return std::strerror(err);
  }
}

Status WriteError(const std::string& path, int err, const std::string& culprit) {
  return Status::Error(path + Sj(u8" を書き込めません(") + Reason(err, culprit) + ")");
}

bool WriteAll(int fd, std::string_view content) {
  while (!content.empty()) {
    ssize_t n = ::write(fd, content.data(), content.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    content.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void DeleteIfPresent(const std::string& path) {
  if (FileExists(path)) ::unlink(path.c_str());
}

bool ReadAll(int fd, std::string& bytes) {
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    bytes.append(buf, static_cast<size_t>(n));
  }
}

std::optional<std::vector<std::string>> ReadLines(const std::string& path) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return std::nullopt;
  std::string bytes;
  if (!ReadAll(fd.get(), bytes)) return std::nullopt;  // also a folder: EISDIR

  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t lf = bytes.find('\n', start);
    if (lf == std::string::npos) {
      lines.push_back(bytes.substr(start));
      break;
    }
    size_t end = (lf > start && bytes[lf - 1] == '\r') ? lf - 1 : lf;
    lines.push_back(bytes.substr(start, end - start));
    start = lf + 1;
  }
  return lines;
}

std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

Status ReplaceFile(const std::string& path, std::string_view content, std::string temp_path) {
  if (temp_path.empty()) temp_path = path + ".tmp";

  int raw = ::open(temp_path.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0644);
  if (raw < 0) return WriteError(path, errno, temp_path);
  Fd fd(raw);

  // From here the temporary file is ours; every failure removes it so no half file is left.
  auto fail = [&](int err, const std::string& culprit) {
    ::unlink(temp_path.c_str());
    return WriteError(path, err, culprit);
  };
  if (!WriteAll(fd.get(), content)) return fail(errno, temp_path);
  if (::fsync(fd.get()) != 0) return fail(errno, temp_path);
  // A deferred write error (NFS, full quota) may surface only at close; EINTR still closes.
  if (::close(fd.Release()) != 0 && errno != EINTR) return fail(errno, temp_path);
  if (::rename(temp_path.c_str(), path.c_str()) != 0) return fail(errno, path);

  // Makes the rename itself survive a crash; the new content is already in place, so a
  // failure here is not worth reporting.
  int dir = ::open(Folder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return Status::Ok();
}

}  // namespace store
