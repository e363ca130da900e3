#include "store/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "store/fd.h"
#include "store/typed_name.h"
#include "tui/sjis.h"

namespace store {

namespace {

using tui::sjis::Sj;

bool NameExists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Upper-casing the UTF-8 form touches ASCII letters only, and every ASCII byte of UTF-8 is a
// character of its own: the letters that are trail bytes in Shift-JIS are not ASCII here.
std::string UpperAscii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The entry of the folder (prefix ends in '/', or is empty for the current folder) that equals
// name ignoring ASCII case; the first in byte order when several do, so the choice is stable.
std::string CaseMatch(const std::string& prefix, const std::string& name) {
  DIR* dir = ::opendir(prefix.empty() ? "." : prefix.c_str());
  if (dir == nullptr) return "";
  std::string best;
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view entry = e->d_name;
    if (entry == "." || entry == "..") continue;
    if (EqualIgnoringAsciiCase(entry, name) && (best.empty() || entry < best)) best = entry;
  }
  ::closedir(dir);
  return best;
}

// A host path in Shift-JIS for a message; characters without a Shift-JIS form show as '?'.
std::string Shown(std::string_view utf8) {
  std::string out;
  size_t pos = 0;
  while (pos < utf8.size()) {
    const size_t start = pos;
    std::optional<char32_t> cp = tui::sjis::DecodeUtf8(utf8, pos);
    std::string bytes = cp ? tui::sjis::FromUnicode(*cp) : "";
    if (!cp) pos = start + 1;
    out += bytes.empty() ? "?" : bytes;
  }
  return out;
}

// The folder holding a path, for the fsync that makes a rename durable.
std::string Folder(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

const std::string& NotRegular() { return Sj(u8"特殊なファイルです"); }

// Why a read or write failed, in words the user can act on. `culprit` is the file the failing
// call was about: a folder standing in the temporary file's place is named, not the target.
std::string Reason(int err, const std::string& culprit, bool writing) {
  switch (err) {
    case ENOSPC:
    case EDQUOT:
      return Sj(u8"ディスクの空きがありません");
    case EFBIG:
      return Sj(u8"ファイルが大きすぎます");
    case EACCES:
    case EPERM:
    case EROFS:
      return writing ? Sj(u8"書き込みが許可されていません") : Sj(u8"読む許可がありません");
    case ENOENT:
      return writing ? Sj(u8"フォルダがありません") : Sj(u8"ファイルがありません");
    case ENOTDIR:
      return Sj(u8"フォルダがありません");
    case EISDIR:
      return Shown(culprit) + Sj(u8" がフォルダです");
    case EEXIST:
      return Shown(culprit) + Sj(u8" がすでにあります");
    case ENAMETOOLONG:
      return Sj(u8"名前が長すぎます");
    case EIO:
      return Sj(u8"装置の読み書きに失敗しました");
    default:
      return std::strerror(err);
  }
}

Status WriteError(const std::string& path, const std::string& reason) {
  return Status::Error(Shown(path) + Sj(u8" を書き込めません(") + reason + ")");
}
Status WriteError(const std::string& path, int err, const std::string& culprit) {
  return WriteError(path, Reason(err, culprit, true));
}
Status ReadError(const std::string& path, const std::string& reason) {
  return Status::Error(Shown(path) + Sj(u8" を読めません(") + reason + ")");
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

std::string HostPath(const std::string& sjis_name) {
  const std::string utf8 = tui::sjis::ToUtf8(sjis_name);
  if (utf8.empty() || NameExists(utf8)) return utf8;
  std::string found;  // the path found so far, up to and with its last '/'
  size_t start = 0;
  if (utf8[0] == '/') {
    found = "/";
    start = 1;
  }
  for (;;) {
    const size_t slash = utf8.find('/', start);
    const bool last = slash == std::string::npos;
    std::string part = utf8.substr(start, last ? std::string::npos : slash - start);
    if (!part.empty() && part != "." && part != ".." && !NameExists(found + part)) {
      std::string match = CaseMatch(found, part);
      if (!match.empty()) {
        part = std::move(match);
      } else if (last) {
        part = UpperAscii(std::move(part));
      }
    }
    found += part;
    if (last) return found;
    found += '/';
    start = slash + 1;
  }
}

Status CheckName(const std::string& sjis_name) {
  if (sjis_name.empty()) return Status::Error(Sj(u8"ファイル名がありません"));
  if (IsCleanName(sjis_name)) return Status::Ok();
  bool control = false;
  std::string shown;
  for (size_t i = 0; i < sjis_name.size();) {
    const size_t n = tui::sjis::CharLength(sjis_name, i);
    const std::string_view character = std::string_view(sjis_name).substr(i, n);
    const auto b = static_cast<uint8_t>(sjis_name[i]);
    control |= b < 0x20 || b == 0x7F;
    shown += IsCleanName(character) ? std::string(character) : "?";
    i += n;
  }
  return Status::Error(shown + (control ? Sj(u8" は使えない名前です(制御文字があります)")
                                        : Sj(u8" は使えない名前です(シフトJISでない文字があります)")));
}

FileKind KindOf(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return FileKind::kMissing;
  if (S_ISREG(st.st_mode)) return FileKind::kRegular;
  if (S_ISDIR(st.st_mode)) return FileKind::kFolder;
  return FileKind::kOther;
}

bool FileExists(const std::string& path) { return KindOf(path) == FileKind::kRegular; }

void DeleteIfPresent(const std::string& path) {
  if (FileExists(path)) ::unlink(path.c_str());
}

bool ReadAll(int fd, std::string& bytes, size_t max_bytes) {
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    if (static_cast<size_t>(n) > max_bytes - bytes.size()) {
      errno = EFBIG;
      return false;
    }
    bytes.append(buf, static_cast<size_t>(n));
  }
}

Status ReadFile(const std::string& path, std::string& bytes, size_t max_bytes, bool streams_too) {
  bytes.clear();
  // O_NONBLOCK: opening a FIFO must not wait for a writer that never comes. It has no effect on
  // the regular files that are read below.
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) return ReadError(path, Reason(errno, path, false));
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return ReadError(path, Reason(errno, path, false));
  if (S_ISDIR(st.st_mode)) return ReadError(path, Sj(u8"フォルダです"));
  if (!S_ISREG(st.st_mode)) {
    if (!streams_too) return ReadError(path, NotRegular());
    // A stream is read as it comes, waiting for each piece.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
      return ReadError(path, Reason(errno, path, false));
  }
  const std::string& too_big = Sj(u8"大きすぎます");
  if (static_cast<uint64_t>(st.st_size) > max_bytes) return ReadError(path, too_big);
  bytes.reserve(static_cast<size_t>(st.st_size));
  // The cap holds also for a file that grows while it is read, and for a stream.
  if (!ReadAll(fd.get(), bytes, max_bytes)) {
    const int err = errno;
    bytes.clear();
    return ReadError(path, err == EFBIG ? too_big : Reason(err, path, false));
  }
  return Status::Ok();
}

LineSpan DosLineAt(std::string_view text, size_t pos) {
  // A plain walk: find_first_of tests every byte by a search of its set, and a search for
  // the LF first would read the rest of a file of CR line ends again for every line.
  size_t end = std::min(pos, text.size());
  while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
  if (end == text.size()) return {end, end};
  const bool cr_lf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
  return {end, end + (cr_lf ? 2 : 1)};
}

std::vector<std::string> SplitDosLines(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\x1A'));
  std::vector<std::string> lines;
  // Room for the lines of LF or CR LF ends at once, so no line is moved as the vector grows.
  lines.reserve(static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
  for (size_t pos = 0; pos < bytes.size();) {
    const LineSpan line = DosLineAt(bytes, pos);
    lines.emplace_back(bytes.substr(pos, line.end - pos));
    pos = line.next;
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

Status RefuseWriteProtected(const std::string& sjis_name, const std::string& path) {
  if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0 &&
      (errno == EACCES || errno == EPERM || errno == EROFS))
    return Status::Error(sjis_name + Sj(u8" を書き込めません(書き込みが許可されていません)"));
  return Status::Ok();
}

Status ReplaceFile(const std::string& path, std::string_view content, std::string temp_path) {
  struct stat old;
  const bool has_old = ::stat(path.c_str(), &old) == 0;
  if (has_old && S_ISDIR(old.st_mode)) return WriteError(path, EISDIR, path);
  if (has_old && !S_ISREG(old.st_mode)) return WriteError(path, NotRegular());

  int raw = -1;
  mode_t mode = 0;
  if (temp_path.empty()) {
    // A name nobody has: mkostemp creates it exclusively, never through a link.
    std::string name = path + ".XXXXXX";
    raw = ::mkostemp(name.data(), O_CLOEXEC);
    if (raw < 0) return WriteError(path, errno, path);
    temp_path = std::move(name);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  } else {
    // A file already under the fixed temporary name is left from a crash or planted (a link
    // to a file elsewhere): it is removed, never opened, so nothing is written through it.
    // Removing a name loses no data that has another name.
    struct stat stale;
    if (::lstat(temp_path.c_str(), &stale) == 0) {
      if (S_ISDIR(stale.st_mode)) return WriteError(path, EISDIR, temp_path);
      if (::unlink(temp_path.c_str()) != 0) return WriteError(path, errno, temp_path);
    }
    raw = ::open(temp_path.c_str(), O_CREAT | O_EXCL | O_NOFOLLOW | O_WRONLY | O_CLOEXEC, 0666);
    if (raw < 0) return WriteError(path, errno, temp_path);
  }
  Fd fd(raw);

  // From here the temporary file is ours; every failure removes it so no half file is left.
  auto fail = [&](int err, const std::string& culprit) {
    ::unlink(temp_path.c_str());
    return WriteError(path, err, culprit);
  };
  if ((has_old || mode != 0) && ::fchmod(fd.get(), has_old ? old.st_mode & 0777 : mode) != 0)
    return fail(errno, temp_path);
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
