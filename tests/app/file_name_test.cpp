// Typed file names the settings refuse before they reach the host's file system.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "app/settings_screen.h"
#include "support/temp_dir.h"

namespace app {
namespace {

TEST(FileNameProblem, RefusesControlBytesBrokenShiftJisAndNonFiles) {
  testing_support::TempDir dir(true);
  dir.Write("DATA.MIZ", "x");
  ASSERT_EQ(::mkdir("SUB", 0755), 0);
  const std::vector<TakenFile> taken = {{"DATA.MIZ", "taken"}, {"NEW.CFB", "temp"}};
  const struct {
    std::string name;
    bool refused;
  } cases[] = {
      {"GENRE.JAN", false},
      {"\x8a\xa3\x95\x5c.JAN", false},  // 表 ends in 0x5C, which is no path separator here
      {"SUB/GENRE.JAN", false},          // paths are allowed
      {"A\x01" "B", true},
      {"A\x7f", true},
      {"A\x81", true},      // a lone lead byte at the end
      {"\x81 B", true},     // a lead byte before a byte that is no trail byte
      {"SUB", true},        // a folder
      {"DATA.MIZ", true},   // a file taken by the program
      {"./DATA.MIZ", true},
      {"NEW.CFB", true},    // the same also before it exists
  };
  for (const auto& c : cases) EXPECT_EQ(!FileNameProblem(c.name, taken).empty(), c.refused) << c.name;
}

}  // namespace
}  // namespace app
