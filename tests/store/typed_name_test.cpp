/*
 * Runs ExpandHome over a table of HOME values and typed names, setting or unsetting the variable
 * before each call and putting the process's own value back at the end.
 */
#include "store/typed_name.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "text/sjis.h"

namespace store {
namespace {

// "~/" names the home folder in every prompt for a file, as a shell has it.
TEST(ExpandHomeTest, TildeSlashIsTheHomeFolder) {
  const char* saved = std::getenv("HOME");
  // Copied now because setenv and unsetenv may invalidate the text getenv points to; afterwards
  // `saved` only tells an unset HOME from an empty one.
  const std::string old_home = saved != nullptr ? saved : "";
  struct Case {
    const char* home;  // nullptr: unset
    std::string name;
    std::string expanded;
  };
  // The expected folder when HOME is empty or unset. A later getpwuid may overwrite this record,
  // so the table copies pw_dir into strings before ExpandHome runs.
  const passwd* pw = ::getpwuid(::getuid());
  ASSERT_NE(pw, nullptr);
  const Case cases[] = {
      {"/home/hanako", "~/Downloads/kondate.csv", "/home/hanako/Downloads/kondate.csv"},
      {"/home/hanako/", "~/x.csv", "/home/hanako/x.csv"},
      {"/", "~/x.csv", "/x.csv"},
      {"/home/山田", "~/x.csv", text::sjis::Sj(u8"/home/山田/x.csv")},
      {"/home/hanako", "~x.csv", "~x.csv"},
      {"/home/hanako", "~", "~"},
      {"/home/hanako", "a/~/x.csv", "a/~/x.csv"},
      {"/home/hanako", "/~/x.csv", "/~/x.csv"},
      {"/home/🐟", "~/x.csv", "~/x.csv"},  // a folder Shift-JIS cannot name: left as typed
      {"", "~/x.csv", std::string(pw->pw_dir) + "/x.csv"},
      {nullptr, "~/x.csv", std::string(pw->pw_dir) + "/x.csv"},
  };
  for (const Case& c : cases) {
    if (c.home != nullptr) {
      ::setenv("HOME", c.home, 1);
    } else {
      ::unsetenv("HOME");
    }
    // EXPECT, not ASSERT: a failing row must not return before HOME is restored below.
    EXPECT_EQ(ExpandHome(c.name), c.expanded) << (c.home ? c.home : "(unset)") << " " << c.name;
  }
  if (saved != nullptr) {
    ::setenv("HOME", old_home.c_str(), 1);
  } else {
    ::unsetenv("HOME");
  }
}

}  // namespace
}  // namespace store
