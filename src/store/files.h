// Small file helpers shared by everything that reads and writes the program's text files.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace store {

// Result of a file operation: ok, or a Japanese message the user can act on (Shift-JIS).
class Status {
 public:
  static Status Ok() { return Status(); }
  static Status Error(std::string message) { return Status(std::move(message)); }
  bool ok() const { return !error_; }
  const std::string& message() const { return message_; }

 private:
  Status() = default;
  explicit Status(std::string m) : error_(true), message_(std::move(m)) {}
  bool error_ = false;
  std::string message_;
};

// The file name as the host's file system spells it (Shift-JIS names become UTF-8).
std::string HostPath(const std::string& sjis_name);

// A normal file (not a directory) of that name exists.
bool FileExists(const std::string& path);
// Removes the file when it exists.
void DeleteIfPresent(const std::string& path);

// The lines of a text file, each without its line end. A line ends at CR LF, or at a lone LF;
// a lone CR inside a line is kept. nullopt when the file cannot be read.
std::optional<std::vector<std::string>> ReadLines(const std::string& path);
// Appends everything left to read from fd to bytes; false (errno set) on a read error.
bool ReadAll(int fd, std::string& bytes);
// Lines joined with CR LF after each.
std::string JoinCrLf(const std::vector<std::string>& lines);

// Writes content whole to temp_path, flushes it to disk, and renames it over path, so path
// holds either its old or its new content at every moment. On failure the temporary file is
// removed and path is untouched. temp_path empty means path + ".tmp" beside it.
Status ReplaceFile(const std::string& path, std::string_view content, std::string temp_path = "");

}  // namespace store
