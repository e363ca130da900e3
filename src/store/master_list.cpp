#include "store/master_list.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "store/fd.h"
#include "tui/sjis.h"

namespace store {

namespace {

using tui::sjis::Sj;

constexpr char kEndOfFile = '\x1A';

std::string ReadReason(int err) {
  switch (err) {
    case EACCES:
    case EPERM:
      return Sj(u8"読み込みが許可されていません");
    case EISDIR:
      return Sj(u8"フォルダです");
    default:
      return Sj(u8"読み込みエラーです");
  }
}

Status Unreadable(const std::string& name, const std::string& reason, MasterList& list) {
  list.entries.clear();
  list.rest.clear();
  list.unusable = true;
  return Status::Error(name + Sj(u8" を読めません(") + reason + ")");
}

// The file code's messages name the host path, which is UTF-8 for a Japanese name; the
// message line shows Shift-JIS, and the user knows the file by the name they gave.
Status Named(Status st, const std::string& name, const std::string& path) {
  if (st.ok() || path == name) return st;
  std::string m = st.message();
  for (size_t at = m.find(path); at != std::string::npos; at = m.find(path, at + name.size()))
    m.replace(at, path.size(), name);
  return Status::Error(std::move(m));
}

// Splits the text into entries, a line of the old system each (CR LF, a lone CR or a lone LF
// ends one); once the list is full, the unread bytes go to list.rest as they stand.
void Split(std::string_view text, MasterList& list) {
  size_t pos = 0;
  while (pos < text.size()) {
    if (list.full()) {
      list.rest.assign(text.substr(pos));
      return;
    }
    const LineSpan line = DosLineAt(text, pos);
    list.entries.emplace_back(text.substr(pos, line.end - pos));
    pos = line.next;
  }
}

}  // namespace

Status LoadMasterList(const std::string& name, MasterKind kind, MasterList& list) {
  list = MasterList(kind);
  const std::string path = HostPath(name);

  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) return Unreadable(name, ReadReason(errno), list);
    // Loading leaves an empty file behind. O_EXCL keeps a dangling link from being
    // followed; a failure here shows at the first save, which names its reason.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) ::close(fd);
    return Status::Ok();
  }

  // O_NONBLOCK: a FIFO of that name must not hang the program; it is refused below.
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) return Unreadable(name, ReadReason(errno), list);
  if (::fstat(fd.get(), &st) != 0) return Unreadable(name, ReadReason(errno), list);
  if (S_ISDIR(st.st_mode)) return Unreadable(name, ReadReason(EISDIR), list);
  if (!S_ISREG(st.st_mode)) return Unreadable(name, Sj(u8"通常のファイルではありません"), list);

  std::string bytes;
  if (!ReadAll(fd.get(), bytes)) return Unreadable(name, ReadReason(errno), list);
  std::string_view text(bytes);
  text = text.substr(0, text.find(kEndOfFile));
  Split(text, list);
  return Status::Ok();
}

Status SaveMasterList(const std::string& name, const MasterList& list) {
  if (list.unusable || list.entries.empty()) return Status::Ok();
  const std::string path = HostPath(name);
  if (Status st = RefuseWriteProtected(name, path); !st.ok()) return st;
  std::string content = JoinCrLf(list.entries);
  content += list.rest;
  return Named(ReplaceFile(path, content), name, path);
}

Status DeleteMasterList(const std::string& name, const MasterList& list) {
  if (list.unusable) return Status::Ok();
  const std::string path = HostPath(name);
  if (!list.rest.empty()) {
    if (Status st = RefuseWriteProtected(name, path); !st.ok()) return st;
    return Named(ReplaceFile(path, list.rest), name, path);
  }
  if (!FileExists(path)) return Status::Ok();
  if (Status st = RefuseWriteProtected(name, path); !st.ok()) return st;
  if (::unlink(path.c_str()) != 0 && errno != ENOENT)
    return Status::Error(name + Sj(u8" を削除できません"));
  return Status::Ok();
}

}  // namespace store
