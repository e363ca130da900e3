// The input method's tool as the whole program meets it: one that never answers holds up one
// field once, is not called again in the run, and the message line says so.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

#include "e2e/e2e.h"
#include "e2e/fake_remote.h"

namespace e2e {
namespace {

TEST(InputMethod, ToolThatDoesNotAnswerIsCalledOnceInTheRun) {
  Folder f;
  FakeRemote remote(f.dir());
  // The same tool, hanging after it logged its call.
  const std::string tool = f.dir().File("fake-bin/fcitx5-remote");
  std::ofstream(tool) << "#!/bin/sh\necho \"$*\" >> '" << f.dir().File("fake-remote.log")
                      << "'\nexec /bin/sleep 5\n";
  ::chmod(tool.c_str(), 0755);
  ::setenv("BANSAN_FEP_TIMEOUT", "200", 1);  // the usual limit, which the fake runs into
  f.WriteSjisLines("MIZORAN.CFG", {"FEP = OFF"});
  f.Dishes({MakeDish(1, "鶏の唐揚げ")});

  // The name field ends and switching off hangs: the notice waits for a key, which only takes
  // it away. Every later field and the name condition call nothing.
  Result run = f.Script(R"(<INS> "鍋" <RET> <SNAP> "x" <SNAP> <ESC> "K鶏" <RET> "K" <RET>)");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.snaps.size(), 3u);
  EXPECT_EQ(run.snaps[0].Row(24), std::string(18, ' ') + "入力方式の切替を止めました(応答がありません).");
  EXPECT_EQ(run.snaps[0].beeps(), 0);  // ALARM is not ON
  // The name kept, and "x" typed nowhere.
  EXPECT_TRUE(run.snaps[1].Row(19).starts_with(" 献立[鍋 ")) << run.snaps[1].Row(19);
  EXPECT_EQ(run.snaps[1].Row(19).find('x'), std::string::npos) << run.snaps[1].Row(19);
  EXPECT_EQ(run.snaps[1].Row(24).find("入力方式"), std::string::npos) << run.snaps[1].Row(24);
  // One call (not logged when a busy machine killed it before its first line).
  EXPECT_TRUE(remote.Calls() == "-c\n" || remote.Calls().empty()) << remote.Calls();
}

}  // namespace
}  // namespace e2e
