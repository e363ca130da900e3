#include "store/master_list.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string_view>

#include "store/fd.h"
#include "text/sjis.h"

namespace store {

namespace {

using text::sjis::Sj;

constexpr char kEndOfFile = '\x1A';

Status Unreadable(Status why, MasterList& list) {
  list.entries.clear();
  list.rest.clear();
  list.unusable = true;
  return why;
}

MasterList::Loaded Fingerprint(std::string_view bytes) {
  return {bytes.size(), std::hash<std::string_view>{}(bytes)};
}

// What the file holds now, as Fingerprint tells it; nullopt when there is none. A file that
// cannot be read any more counts as changed: a fingerprint no content has.
std::optional<MasterList::Loaded> Current(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) return std::nullopt;
  std::string bytes;
  if (!ReadFile(path, bytes).ok()) return MasterList::Loaded{UINT64_MAX, 0};
  return Fingerprint(bytes);
}

// A write over a file that someone else (an editor, another run) has written since the load
// would throw their change away.
Status RefuseChanged(const std::string& name, const std::string& path, const MasterList& list) {
  if (Current(path) == list.loaded) return Status::Ok();
  return Status::Changed(name + Sj(u8" が他で変更されました. 読み直します."));
}

// A list that has been written counts as loaded from what it wrote.
Status Written(Status st, std::string_view content, MasterList& list) {
  if (st.ok()) list.loaded = Fingerprint(content);
  return st;
}

// Where the first `lines` lines of text end, each a line of the old system (CR LF, a lone CR
// or a lone LF ends one).
size_t AfterLines(std::string_view text, int lines) {
  size_t pos = 0;
  for (int n = 0; n < lines && pos < text.size(); ++n) pos = DosLineAt(text, pos).next;
  return pos;
}

}  // namespace

Status LoadMasterList(const std::string& name, MasterKind kind, MasterList& list) {
  list = MasterList(kind);
  const std::string path = HostPath(name);

  struct stat st;
  if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) {
    // Loading leaves an empty file behind. O_EXCL keeps a dangling link from being
    // followed; a failure here shows at the first save, which names its reason.
    const Fd made(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (made.get() >= 0) list.loaded = Fingerprint("");
    return Status::Ok();
  }
  std::string bytes;
  if (Status read = ReadFile(path, bytes, kMaxTextFile, false, name); !read.ok())
    return Unreadable(std::move(read), list);
  list.loaded = Fingerprint(bytes);

  const std::string_view text = std::string_view(bytes).substr(0, bytes.find(kEndOfFile));
  const size_t cut = AfterLines(text, list.capacity);
  list.entries = SplitDosLines(text.substr(0, cut));
  list.rest = bytes.substr(cut);
  return Status::Ok();
}

Status SaveMasterList(const std::string& name, MasterList& list) {
  if (list.unusable || list.entries.empty()) return Status::Ok();
  const std::string path = HostPath(name);
  if (Status st = RefuseWriteProtected(name, path); !st.ok()) return st;
  if (Status st = RefuseChanged(name, path, list); !st.ok()) return st;
  std::string content = JoinCrLf(list.entries);
  content += list.rest;
  return Written(ReplaceFile(path, content, "", name), content, list);
}

Status DeleteMasterList(const std::string& name, MasterList& list) {
  if (list.unusable) return Status::Ok();
  const std::string path = HostPath(name);
  if (!list.rest.empty()) {
    if (Status st = RefuseWriteProtected(name, path); !st.ok()) return st;
    if (Status st = RefuseChanged(name, path, list); !st.ok()) return st;
    return Written(ReplaceFile(path, list.rest, "", name), list.rest, list);
  }
  if (!FileExists(path)) return Status::Ok();
  if (Status st = RefuseWriteProtected(name, path); !st.ok()) return st;
  if (Status st = RefuseChanged(name, path, list); !st.ok()) return st;
  // A list shared through a link stays shared: its file is emptied, which loads as no entry.
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
    return Written(ReplaceFile(path, "", "", name), "", list);
  if (::unlink(path.c_str()) != 0 && errno != ENOENT)
    return Status::Error(name + Sj(u8" を削除できません"));
  list.loaded.reset();
  return Status::Ok();
}

}  // namespace store
