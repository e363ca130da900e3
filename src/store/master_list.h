// The master list files of genres, books and ingredients: one entry per CR LF line, loaded whole
// by each command that needs a list and written back whole through a temporary file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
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
  // capacity, and from an end-of-file byte 1A on (the old system's text reads stopped there,
  // an editor may have put more after it). A save writes them back unchanged after the list,
  // so nothing is lost to a list that shows only its first entries.
  std::string rest;
  // Set when the file exists but could not be read: the list is then empty for this command
  // and the file is never written or deleted, so it stays whole.
  bool unusable = false;
  // What the file held when it was loaded (nullopt: there was none), so a save can tell
  // whether someone else has written it meanwhile.
  struct Loaded {
    uint64_t size;
    size_t hash;
    bool operator==(const Loaded&) const = default;
  };
  std::optional<Loaded> loaded;

  int count() const { return static_cast<int>(entries.size()); }
  bool full() const { return count() >= capacity; }
  // Entry k, counted from 1.
  std::string& at(int k) { return entries[static_cast<size_t>(k - 1)]; }
  const std::string& at(int k) const { return entries[static_cast<size_t>(k - 1)]; }
};

// Loads the file (a Shift-JIS name, found as the file code finds names) into a fresh list of
// the kind. A missing file is created empty and gives an empty list. A file that exists but
// cannot be read (no permission, a folder or device of that name, larger than kMaxTextFile)
// gives an empty, unusable list and a Japanese message naming the file. A 1A byte ends the
// list; a last line without CR LF is an entry.
Status LoadMasterList(const std::string& name, MasterKind kind, MasterList& list);

// Writes entries 1 to count, one CR LF line each, then the unread rest, through a temporary
// file renamed over the old one (through a symbolic link, to its target). A list of count 0
// leaves the file as it is, and an unusable list is never written. A file that no longer
// holds what was loaded is left as it is, with a Status::Changed naming it: load it again
// and redo the change. A failure leaves the old file whole and gives the message; after a
// write the list counts as loaded from what it wrote.
Status SaveMasterList(const std::string& name, MasterList& list);

// The file of a list emptied in maintenance: deleted when present, unless the list is
// unusable; when bytes past the list were kept, the file holds just those instead. A file
// changed since the load is refused as SaveMasterList refuses it.
Status DeleteMasterList(const std::string& name, MasterList& list);

}  // namespace store
