// Checks on file names the user types (prompt boxes, the settings screen) before the host's
// file system is given them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace store {

// The longest file name a prompt takes, in bytes: what the host's file systems allow for one
// name.
inline constexpr int kTypedNameBytes = 255;

// The file system's limit on one name (a folder's or a file's), in bytes of the name as it is
// written to disk, UTF-8: a kanji takes three there, two in Shift-JIS.
inline constexpr size_t kNameBytesOnDisk = 255;
// Every part of the name between slashes fits kNameBytesOnDisk once in UTF-8.
bool FitsOnDisk(std::string_view sjis_name);

// No control byte and nothing but whole Shift-JIS characters (no lone lead byte, no 0x80,
// 0xA0 or 0xFD-0xFF): such a name could open another file than the one the user sees typed.
bool IsCleanName(std::string_view sjis_name);

// A name starting with "~/" stands for one in the home folder ($HOME, else the user's entry
// in the password file): the name with "~" replaced by that folder. Any other name, and one
// whose home folder has no Shift-JIS form, is given back as it is.
std::string ExpandHome(const std::string& sjis_name);

// Two host paths name the same file: by device and inode when both exist (so hard links and
// other spellings of the name are caught), otherwise by the path both resolve to, so a file
// not yet made is recognised too.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace store
