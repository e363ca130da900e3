// Small file helpers shared by everything that reads and writes the program's files: names as
// the original file system found them, reads and atomic writes of regular files only.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/text_source.h"

namespace store {

// Result of a file operation: ok, or a Japanese message the user can act on (Shift-JIS).
class Status {
 public:
  static Status Ok() { return Status(); }
  static Status Error(std::string message) { return Status(std::move(message)); }
  // Nothing was written because the file is no longer the one read: someone else changed it
  // meanwhile. The caller reads it again and redoes its change.
  static Status Changed(std::string message) {
    Status s(std::move(message));
    s.changed_ = true;
    return s;
  }
  bool ok() const { return !error_; }
  bool changed_on_disk() const { return changed_; }
  const std::string& message() const { return message_; }

 private:
  Status() = default;
  explicit Status(std::string m) : error_(true), message_(std::move(m)) {}
  bool error_ = false;
  bool changed_ = false;
  std::string message_;
};

// Messages about a file name it first and say what went wrong after it. Both must show on
// row 24 after the acknowledgement's "[RET:確認] ": a long name is shortened with "…" there,
// never the reason.
inline constexpr int kMessageBytes = 69;
// name followed by rest, the name shortened to fit kMessageBytes (text::NameThenText).
std::string NamedMessage(std::string_view name, std::string_view rest);

// The host file (UTF-8 path) that a Shift-JIS name stands for, found as the original's file
// system, which ignored case, would find it: the exact name; else the entry of its folder that
// matches ignoring ASCII case (the first in byte order when several do); for a name that does
// not exist, its last part upper-cased, the name a new file takes. Folders along the path are
// found the same way. Check the name with CheckName first.
std::string HostPath(const std::string& sjis_name);

// Refuses a file name that would open another file than the one shown: an empty name, control
// bytes (a NUL ends the name early, a line end adds a configuration line) and bytes that are
// not Shift-JIS characters (a lone lead byte). The message names the file.
Status CheckName(const std::string& sjis_name);

enum class FileKind { kMissing, kRegular, kFolder, kOther };
// What the path names, following symbolic links (a dangling one is kMissing).
FileKind KindOf(const std::string& path);
// A normal file (not a directory) of that name exists.
bool FileExists(const std::string& path);
// Removes the file when it exists.
void DeleteIfPresent(const std::string& path);

// A text file the program reads is never sensibly larger than this; a larger one (a device
// that never ends, a wrong file) is refused instead of filling the memory.
inline constexpr size_t kMaxTextFile = 16u << 20;

// The whole content of a regular file. A folder, FIFO or device is refused at once (it is
// opened without waiting), so is a file larger than max_bytes. With streams_too a pipe or
// device is read to its end as well (a folder is still refused). Messages name the file as
// shown (Shift-JIS), or by its path when shown is empty.
Status ReadFile(const std::string& path, std::string& bytes, size_t max_bytes = kMaxTextFile,
                bool streams_too = false, const std::string& shown = "");
// A regular file read a piece at a time (the CSV import of a large file), opened, checked and
// refused as ReadFile does: status() says why it cannot be read. A read that fails later
// throws ReadFailed, whose status names the file and the reason.
class FileSource : public TextSource {
 public:
  struct ReadFailed {
    Status status;
  };
  explicit FileSource(const std::string& path, size_t max_bytes = kMaxTextFile, const std::string& shown = "");
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;
  const Status& status() const { return status_; }
  size_t Read(uint64_t at, std::span<char> out) override;

 private:
  std::string shown_;
  Status status_;
  int fd_ = -1;
  uint64_t size_ = 0;
};

// The line of a text file of the old system that starts at pos: it ends at CR LF, at a lone
// LF, or at a lone CR (the old system's text reads ended a line at its CR, so a file of CR-only
// line ends is many lines, not one). end is where its text ends, next where the next line
// starts.
struct LineSpan {
  size_t end, next;
};
LineSpan DosLineAt(std::string_view text, size_t pos);
// The lines of such a text, each without its line end, up to its first end-of-file byte 1A
// (the old system's text reads ended there, whatever line ends an editor put after it).
std::vector<std::string> SplitDosLines(std::string_view bytes);
// Appends everything left to read from fd to bytes; false (errno set) on a read error, and
// false with errno EFBIG once bytes would grow beyond max_bytes.
bool ReadAll(int fd, std::string& bytes, size_t max_bytes = static_cast<size_t>(-1));
// Lines joined with CR LF after each.
std::string JoinCrLf(const std::vector<std::string>& lines);

// A file the user has not allowed us to write is left alone even where its folder would let
// ReplaceFile's rename replace it. The mode bits decide, also for root, whom access() would
// let write anything: a file without a write bit is protected. An error naming the file
// (Shift-JIS name) when the file at path exists and is protected, else ok.
Status RefuseWriteProtected(const std::string& sjis_name, const std::string& path);

// Writes content whole to a temporary file, flushes it to disk, and renames it over path, so
// path holds either its old or its new content at every moment. A path that is a symbolic
// link is written through: the file at the end of the link is replaced, in its own folder,
// and the link stays. The temporary file is always made new and takes the mode of the file it
// replaces (a new file the mode the umask allows). temp_path names it (the configuration's
// fixed MIZORAN.CFB: a stale one, or a link planted under that name, is removed first, never
// written through); empty, or a path that is a link, means a new name beside the target,
// ".NAME.bansan-XXXXXX", that says whose it is and touches no file of the user's. A path that
// is a folder, FIFO or device, or a write-protected file (RefuseWriteProtected), is refused.
// Messages name the file as shown (Shift-JIS), or by its path when shown is empty. On failure
// the temporary file is removed and path is untouched. A name too long for the temporary
// name beside it (the file system allows 255 bytes) gives the temporary file as much of its
// start as fits (TemporaryName).
Status ReplaceFile(const std::string& path, std::string_view content, std::string temp_path = "",
                   const std::string& shown = "");
// Content made piece by piece, so no more than a piece is held (an export of thousands of
// dishes): the producer gives each piece in order to write, which says false once the file
// took one no longer (the rest need not be made). A producer that throws leaves path as it was.
using PieceWriter = std::function<bool(std::string_view piece)>;
using Producer = std::function<void(const PieceWriter& write)>;
Status ReplaceFile(const std::string& path, const Producer& produce, std::string temp_path = "",
                   const std::string& shown = "");

// The pattern of ReplaceFile's temporary file beside a file of that base name (UTF-8), for
// mkostemp: "." NAME ".bansan-XXXXXX", NAME cut after a whole character where the whole
// would pass the file system's 255 bytes.
std::string TemporaryName(std::string_view base_name);
// A name ReplaceFile gives its temporary files: "." NAME ".bansan-" and six letters or digits.
bool IsTemporaryName(std::string_view name);
// Removes what runs killed in the middle of a write left in folder: regular files of this
// user with a temporary file's name. A run still writing there would lose its temporary file,
// so this is for a folder no other run uses (the one whose lock is held).
void RemoveStaleTemporaryFiles(const std::string& folder);

}  // namespace store
