// The master list files of genres, books and ingredients: one entry per CR LF line, loaded whole
// by each command that needs a list and written back whole through a temporary file.
#pragma once

#include <string>
#include <vector>

#include "store/files.h"

namespace store {

// Capacity and entry width of one kind of list.
struct MasterKind {
  int capacity;
  int width;  // the field width entries created by the program are blank-padded to
};
inline constexpr MasterKind kJanruKind{300, 20};
inline constexpr MasterKind kBookKind{300, 30};
inline constexpr MasterKind kZairyouKind{1000, 20};

struct MasterList {
  explicit MasterList(MasterKind k) : capacity(k.capacity), width(k.width) {}

  int capacity;
  int width;
  // Entries 1 to count in list order, held as stored (trailing blanks included); never more
  // than capacity.
  std::vector<std::string> entries;
  // The bytes after the last line that fitted, when the file held more lines than the
  // capacity. A save writes them back unchanged after the list, so no line is lost to a
  // list that shows only its first entries.
  std::string rest;
  // Set when the file exists but could not be read: the list is then empty for this command
  // and the file is never written or deleted, so it stays whole.
  bool unusable = false;

  int count() const { return static_cast<int>(entries.size()); }
  bool full() const { return count() >= capacity; }
  // Entry k, counted from 1.
  std::string& at(int k) { return entries[static_cast<size_t>(k - 1)]; }
  const std::string& at(int k) const { return entries[static_cast<size_t>(k - 1)]; }
};

// Loads the file (a Shift-JIS name, found as the file code finds names) into a fresh list of
// the kind. A missing file is created empty and gives an empty list. A file that exists but
// cannot be read (no permission, a folder or device of that name) gives an empty, unusable
// list and a Japanese message naming the file. A 1A byte ends the file; a last line without
// CR LF is an entry.
Status LoadMasterList(const std::string& name, MasterKind kind, MasterList& list);

// Writes entries 1 to count, one CR LF line each, then the unread rest, through a temporary
// file renamed over the old one. A list of count 0 leaves the file as it is, and an unusable
// list is never written. A failure leaves the old file whole and gives the message.
Status SaveMasterList(const std::string& name, const MasterList& list);

// The file of a list emptied in maintenance: deleted when present, unless the list is
// unusable; when lines beyond the capacity were kept, the file holds just those instead.
Status DeleteMasterList(const std::string& name, const MasterList& list);

}  // namespace store
