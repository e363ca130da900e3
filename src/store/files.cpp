#include "store/files.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "store/fd.h"
#include "store/typed_name.h"
#include "text/sjis.h"
#include "text/text.h"

namespace store {

namespace {

using text::sjis::Sj;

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
  const Dir dir(::opendir(prefix.empty() ? "." : prefix.c_str()));
  if (!dir) return "";
  std::string best;
  while (const dirent* e = ::readdir(dir.get())) {
    const std::string_view entry = e->d_name;
    if (entry == "." || entry == "..") continue;
    if (EqualIgnoringAsciiCase(entry, name) && (best.empty() || entry < best)) best = entry;
  }
  return best;
}

// A host path in Shift-JIS for a message; characters without a Shift-JIS form show as '?'.
std::string Shown(std::string_view utf8) {
  std::string out;
  size_t pos = 0;
  while (pos < utf8.size()) {
    const size_t start = pos;
    std::optional<char32_t> cp = text::sjis::DecodeUtf8(utf8, pos);
    std::string bytes = cp ? text::sjis::FromUnicode(*cp) : "";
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

// The path up to and with its last '/' ("" for a name in the current folder), and the rest.
std::string FolderPrefix(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}
std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a write to path lands in: path itself, or the end of its chain of symbolic links
// (which need not exist yet). A link the user made shares one file between two places; a
// rename over the link itself would quietly end the sharing.
std::string WriteTarget(const std::string& path) {
  std::string at = path;
  // The kernel's own limit of links followed in one lookup; a longer chain is a loop.
  for (int hops = 0; hops < 40; ++hops) {
    char buf[PATH_MAX];
    const ssize_t n = ::readlink(at.c_str(), buf, sizeof buf);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof buf) return at;
    const std::string target(buf, static_cast<size_t>(n));
    at = target[0] == '/' ? target : FolderPrefix(at) + target;
  }
  return at;
}

constexpr std::string_view kTempMark = ".bansan-";
constexpr size_t kTempRandom = 6;  // the XXXXXX of mkostemp

// The file has no write bit at all, or access() refuses it. access() alone says yes to root
// for every file, and a file someone made read-only must stay as it is whoever runs us.
bool WriteProtected(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  if ((st.st_mode & 0222) == 0) return true;
  return ::access(path.c_str(), W_OK) != 0 && (errno == EACCES || errno == EPERM || errno == EROFS);
}

const std::string& NotRegular() { return Sj(u8"特殊なファイルです"); }

// Why a read or write failed, in words the user can act on. `culprit` is the file the failing
// call was about (as shown, Shift-JIS): a folder standing in the temporary file's place is
// named, not the target.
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
      return culprit + Sj(u8" がフォルダです");
    case EEXIST:
      return culprit + Sj(u8" がすでにあります");
    case ENAMETOOLONG:
      return Sj(u8"名前が長すぎます");
    case EIO:
      return Sj(u8"装置の読み書きに失敗しました");
    default:
      return std::strerror(err);
  }
}

// Messages take the file's name as shown (Shift-JIS); a host path becomes one by Shown.
Status WriteError(const std::string& shown, const std::string& reason) {
  return Status::Error(NamedMessage(shown, Sj(u8" を書き込めません(") + reason + ")"));
}
Status WriteError(const std::string& shown, int err, const std::string& culprit) {
  return WriteError(shown, Reason(err, culprit, true));
}
Status ReadError(const std::string& shown, const std::string& reason) {
  return Status::Error(NamedMessage(shown, Sj(u8" を読めません(") + reason + ")"));
}
const std::string& NotAllowed() { return Sj(u8"書き込みが許可されていません"); }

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

std::string NamedMessage(std::string_view name, std::string_view rest) {
  return text::NameThenText(name, rest, kMessageBytes);
}

std::string HostPath(const std::string& sjis_name) {
  const std::string utf8 = text::sjis::ToUtf8(sjis_name);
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
    const size_t n = text::sjis::CharLength(sjis_name, i);
    const std::string_view character = std::string_view(sjis_name).substr(i, n);
    const auto b = static_cast<uint8_t>(sjis_name[i]);
    control |= b < 0x20 || b == 0x7F;
    shown += IsCleanName(character) ? std::string(character) : "?";
    i += n;
  }
  return Status::Error(NamedMessage(shown, control ? Sj(u8" は使えない名前です(制御文字があります)")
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

namespace {

// A file opened to be read as ReadFile says, or why it is not.
struct OpenedToRead {
  Fd fd{-1};
  uint64_t size = 0;  // of a regular file
  Status status = Status::Ok();
};

OpenedToRead OpenToRead(const std::string& path, size_t max_bytes, bool streams_too, const std::string& shown) {
  OpenedToRead out;
  auto refuse = [&](const std::string& reason) {
    out.fd = Fd(-1);
    out.status = ReadError(shown, reason);
    return std::move(out);
  };
  // O_NONBLOCK: opening a FIFO must not wait for a writer that never comes. It has no effect on
  // the regular files that are read below.
  out.fd = Fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (out.fd.get() < 0) return refuse(Reason(errno, shown, false));
  struct stat st;
  if (::fstat(out.fd.get(), &st) != 0) return refuse(Reason(errno, shown, false));
  if (S_ISDIR(st.st_mode)) return refuse(Sj(u8"フォルダです"));
  if (!S_ISREG(st.st_mode)) {
    if (!streams_too) return refuse(NotRegular());
    // A stream is read as it comes, waiting for each piece.
    const int flags = ::fcntl(out.fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(out.fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return refuse(Reason(errno, shown, false));
  }
  if (static_cast<uint64_t>(st.st_size) > max_bytes) return refuse(Sj(u8"大きすぎます"));
  out.size = static_cast<uint64_t>(st.st_size);
  return out;
}

}  // namespace

Status ReadFile(const std::string& path, std::string& bytes, size_t max_bytes, bool streams_too,
                const std::string& shown_name) {
  bytes.clear();
  const std::string shown = shown_name.empty() ? Shown(path) : shown_name;
  OpenedToRead file = OpenToRead(path, max_bytes, streams_too, shown);
  if (!file.status.ok()) return file.status;
  bytes.reserve(static_cast<size_t>(file.size));
  // The cap holds also for a file that grows while it is read, and for a stream.
  if (!ReadAll(file.fd.get(), bytes, max_bytes)) {
    const int err = errno;
    bytes.clear();
    return ReadError(shown, err == EFBIG ? Sj(u8"大きすぎます") : Reason(err, shown, false));
  }
  return Status::Ok();
}

FileSource::FileSource(const std::string& path, size_t max_bytes, const std::string& shown_name)
    : shown_(shown_name.empty() ? Shown(path) : shown_name), status_(Status::Ok()) {
  OpenedToRead file = OpenToRead(path, max_bytes, false, shown_);
  status_ = file.status;
  fd_ = file.fd.Release();
  size_ = file.size;
}

FileSource::~FileSource() {
  if (fd_ >= 0) ::close(fd_);
}

size_t FileSource::Read(uint64_t at, std::span<char> out) {
  if (fd_ < 0 || at >= size_) return 0;
  // No more than the size it had when opened: the cap holds for a file that grows meanwhile.
  const size_t want = static_cast<size_t>(std::min<uint64_t>(out.size(), size_ - at));
  size_t got = 0;
  while (got < want) {
    const ssize_t n = ::pread(fd_, out.data() + got, want - got, static_cast<off_t>(at + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw ReadFailed{ReadError(shown_, Reason(errno, shown_, false))};
    if (n == 0) break;  // cut short meanwhile: the text ends here
    got += static_cast<size_t>(n);
  }
  return got;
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
  if (WriteProtected(path)) return WriteError(sjis_name, NotAllowed());
  return Status::Ok();
}

Status ReplaceFile(const std::string& path, std::string_view content, std::string temp_path,
                   const std::string& shown_name) {
  return ReplaceFile(path, [&](const PieceWriter& write) { write(content); }, std::move(temp_path), shown_name);
}

Status ReplaceFile(const std::string& path, const Producer& produce, std::string temp_path,
                   const std::string& shown_name) {
  const std::string shown = shown_name.empty() ? Shown(path) : shown_name;
  const std::string target = WriteTarget(path);
  struct stat old;
  const bool has_old = ::stat(target.c_str(), &old) == 0;
  if (has_old && S_ISDIR(old.st_mode)) return WriteError(shown, EISDIR, shown);
  if (has_old && !S_ISREG(old.st_mode)) return WriteError(shown, NotRegular());
  if (has_old && WriteProtected(target)) return WriteError(shown, NotAllowed());

  int raw = -1;
  mode_t mode = 0;
  // A fixed temporary name belongs to path's own folder; the target of a link may lie
  // elsewhere, and the rename must stay within one folder.
  if (temp_path.empty() || target != path) {
    // A name nobody has: mkostemp creates it exclusively, never through a link.
    std::string name = FolderPrefix(target) + TemporaryName(BaseName(target));
    raw = ::mkostemp(name.data(), O_CLOEXEC);
    if (raw < 0) return WriteError(shown, errno, shown);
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
      if (S_ISDIR(stale.st_mode)) return WriteError(shown, EISDIR, Shown(temp_path));
      if (::unlink(temp_path.c_str()) != 0) return WriteError(shown, errno, Shown(temp_path));
    }
    raw = ::open(temp_path.c_str(), O_CREAT | O_EXCL | O_NOFOLLOW | O_WRONLY | O_CLOEXEC, 0666);
    if (raw < 0) return WriteError(shown, errno, Shown(temp_path));
  }
  Fd fd(raw);

  // From here the temporary file is ours; every failure removes it so no half file is left.
  auto fail = [&](int err, const std::string& culprit) {
    ::unlink(temp_path.c_str());
    return WriteError(shown, err, culprit);
  };
  const std::string temp_shown = Shown(temp_path);
  if ((has_old || mode != 0) && ::fchmod(fd.get(), has_old ? old.st_mode & 0777 : mode) != 0)
    return fail(errno, temp_shown);
  int write_error = 0;
  try {
    produce([&](std::string_view piece) {
      if (write_error == 0 && !WriteAll(fd.get(), piece)) write_error = errno != 0 ? errno : EIO;
      return write_error == 0;
    });
  } catch (...) {
    ::unlink(temp_path.c_str());
    throw;
  }
  if (write_error != 0) return fail(write_error, temp_shown);
  if (::fsync(fd.get()) != 0) return fail(errno, temp_shown);
  // A deferred write error (NFS, full quota) may surface only at close; EINTR still closes.
  if (::close(fd.Release()) != 0 && errno != EINTR) return fail(errno, temp_shown);
  if (::rename(temp_path.c_str(), target.c_str()) != 0) return fail(errno, shown);

  // Makes the rename itself survive a crash; the new content is already in place, so a
  // failure here is not worth reporting.
  const Fd dir(::open(Folder(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
  return Status::Ok();
}

std::string TemporaryName(std::string_view base_name) {
  const size_t room = kNameBytesOnDisk - 1 - kTempMark.size() - kTempRandom;
  size_t keep = std::min(base_name.size(), room);
  // Not inside a character: a UTF-8 continuation byte is 10xxxxxx.
  while (keep < base_name.size() && keep > 0 && (static_cast<uint8_t>(base_name[keep]) & 0xC0) == 0x80) --keep;
  return "." + std::string(base_name.substr(0, keep)) + std::string(kTempMark) + std::string(kTempRandom, 'X');
}

bool IsTemporaryName(std::string_view name) {
  if (name.size() < 1 + 1 + kTempMark.size() + kTempRandom || name[0] != '.') return false;
  const std::string_view mark = name.substr(name.size() - kTempRandom - kTempMark.size(), kTempMark.size());
  if (mark != kTempMark) return false;
  auto random_char = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  };
  return std::all_of(name.end() - kTempRandom, name.end(), random_char);
}

void RemoveStaleTemporaryFiles(const std::string& folder) {
  const Dir dir(::opendir(folder.c_str()));
  if (!dir) return;
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  while (const dirent* e = ::readdir(dir.get())) {
    if (!IsTemporaryName(e->d_name)) continue;
    const std::string path = prefix + e->d_name;
    struct stat st;
    // Not a link, not a folder, nobody else's: only what a write of ours can have left.
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
      ::unlink(path.c_str());
  }
}

}  // namespace store
