// The dish generator of the benchmarks and fixtures: a count it cannot read must fail, not
// make an empty database and report success.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "store/dish_table.h"
#include "support/temp_dir.h"

namespace e2e {
namespace {

int RunSeed(const std::vector<std::string>& args) {
  std::vector<std::string> all = {BANSAN_SEED};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(Seed, GeneratesExactlyTheCountItIsGivenAndRefusesAnyOther) {
  testing_support::TempDir dir;
  const std::string db = dir.File("G.MIZ");
  for (const char* bad : {"abc", "12x", "", "-1", "32768", " 5"}) {
    EXPECT_EQ(RunSeed({db, "--generate", bad}), 2) << '"' << bad << '"';
    EXPECT_FALSE(dir.Exists("G.MIZ")) << '"' << bad << '"';
  }
  EXPECT_EQ(RunSeed({db, "--import", "X.CSV"}), 2);
  ASSERT_EQ(RunSeed({db, "--generate", "3"}), 0);
  EXPECT_EQ(store::DishTable(db).Count(), 3);
}

}  // namespace
}  // namespace e2e
