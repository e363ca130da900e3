/*
 * Checks typed Shift-JIS names, expands a leading "~/" and compares host paths. IsCleanName and
 * FitsOnDisk look only at the bytes, while ExpandHome consults the environment or the user
 * database and SameFile asks the file system.
 */
#include "store/typed_name.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include <filesystem>

#include "text/sjis.h"

namespace store {

bool IsCleanName(std::string_view name) {
  for (size_t i = 0; i < name.size();) {
    const size_t n = text::sjis::CharLength(name, i);
    const auto b = static_cast<uint8_t>(name[i]);
    if (n == 2) {
      // A pair can be well formed and still stand for no character, so it is looked up as well.
      if (text::sjis::ToUnicode(b, static_cast<uint8_t>(name[i + 1])) == 0) return false;
    } else if (b < 0x20 || b == 0x7F || text::sjis::IsLead(b) || text::sjis::ToUnicode(b) == 0) {
      return false;
    }
    i += n;
  }
  return true;
}

bool FitsOnDisk(std::string_view sjis_name) {
  const std::string utf8 = text::sjis::ToUtf8(sjis_name);
  size_t start = 0;
  for (;;) {
    const size_t slash = utf8.find('/', start);
    const size_t end = slash == std::string::npos ? utf8.size() : slash;
    // 85 kanji make 255 bytes and fit; 86 make 258 and do not, though they are only 172 bytes in
    // Shift-JIS.
    if (end - start > kNameBytesOnDisk) return false;
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

std::string ExpandHome(const std::string& name) {
  if (!name.starts_with("~/")) return name;
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') {
    const passwd* pw = ::getpwuid(::getuid());
    home = pw != nullptr ? pw->pw_dir : nullptr;
  }
  if (home == nullptr || *home == '\0') return name;
  std::optional<std::string> folder = text::sjis::FromUtf8(home);
  if (!folder) return name;
  while (folder->size() > 1 && folder->back() == '/') folder->pop_back();
  // The rest of name brings its own slash: a home of "/" must become empty, so that "~/a" gives
  // "/a" and not "//a".
  if (*folder == "/") folder->clear();
  return *folder + name.substr(1);
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  const bool has_a = ::stat(a.c_str(), &sa) == 0, has_b = ::stat(b.c_str(), &sb) == 0;
  if (has_a && has_b) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  if (has_a != has_b) return false;
  std::error_code ea, eb;
  // Resolves the part of the path that exists and tidies the rest by its text alone. If either
  // path cannot be resolved, the two count as different.
  const auto ca = std::filesystem::weakly_canonical(a, ea), cb = std::filesystem::weakly_canonical(b, eb);
  return !ea && !eb && ca == cb;
}

}  // namespace store
