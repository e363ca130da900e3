// A run that ends where it should not: inside a Japanese field when the input ends, or with
// a write refused by the file-size limit.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>

#include "e2e/e2e.h"
#include "e2e/fake_remote.h"

namespace e2e {
namespace {

TEST(Unwind, InputEndingInsideAJapaneseFieldSwitchesTheInputMethodOff) {
  Folder f;
  FakeRemote remote(f.dir());
  f.WriteSjisLines("MIZORAN.CFG", {"FEP = ON"});
  f.Dishes({MakeDish(1, "a")});
  for (const char* keys : {"\"K\" \"ab\"", "<INS> \"ab\""}) {
    std::filesystem::remove(f.dir().File("fake-remote.log"));
    Result run = f.Script(keys);
    EXPECT_EQ(run.status, 0) << keys << run.err;
    EXPECT_EQ(remote.Calls(), "-o\n-c\n") << keys;
  }
}

TEST(Unwind, AWritePastTheFileSizeLimitFailsLikeAFullDisk) {
  Folder f;
  f.Dishes({MakeDish(1, "a")});
  f.WriteSjisLines("MIZORAN.CFG", {"MIZORANFILE = MIZORAN.MIZ", "ALARM = OFF"});
  const std::string before = f.dir().Read("MIZORAN.CFG");
  f.dir().Write("keys.txt", "<ESC> <RET> <RET>");
  // No file may grow at all: the configuration written at exit is refused.
  const std::string command = "cd '" + f.path() + "' && ulimit -f 0 && exec '" BANSAN_BINARY
                              "' --script keys.txt >/dev/null 2>err.txt";
  const int status = std::system(("sh -c \"" + command + "\"").c_str());
  ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal";
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(f.dir().Read("MIZORAN.CFG"), before);
}

}  // namespace
}  // namespace e2e
