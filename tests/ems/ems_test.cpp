#include "ems/ems.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "text/sjis.h"

namespace ems {
namespace {

using testing_support::TempDir;
using text::sjis::Sj;

// The Shift-JIS message the call ends with, or "" when it returns.
std::string Ending(const std::function<void()>& call) {
  try {
    call();
  } catch (const EmsError& e) {
    return e.message();
  }
  return "";
}

// Each test works in a fresh current folder, where the swap files go.
class EmsTest : public ::testing::Test {
 protected:
  // An array of the table's first free handle number, which must be declared.
  int Declare(int count, int size) {
    int h = 0;
    EXPECT_EQ(ems_.EmsDim(h, count, size), 0);
    return h;
  }

  TempDir dir_{true};
  EmsArrays ems_;
};

TEST_F(EmsTest, EachHandleHasItsSwapFileInTheCurrentFolder) {
  EXPECT_EQ(SwapFileName(1), "WKems01");
  EXPECT_EQ(SwapFileName(10), "WKems10");
  EXPECT_EQ(SwapFileName(99), "WKems99");

  ems_.EmsDimInit(2);
  EXPECT_EQ(Declare(10, 4), 1);
  EXPECT_EQ(Declare(10, 4), 2);
  EXPECT_TRUE(dir_.Exists("WKems01"));
  EXPECT_TRUE(dir_.Exists("WKems02"));
  int h = -7;
  EXPECT_EQ(ems_.EmsDim(h, 10, 4), -1);  // the table is full
  EXPECT_EQ(h, 0);

  ems_.EmsDimFree(1);
  EXPECT_FALSE(dir_.Exists("WKems01"));
  EXPECT_EQ(Declare(10, 4), 1);
}

TEST_F(EmsTest, ElementsLieAtTheirPlacesAcrossPageBoundaries) {
  ems_.EmsDimInit(1);
  const int h = Declare(8193, 2);
  // 8192 two-byte elements fill a 16384-byte page: 8192 ends page 0, 8193 starts page 1.
  std::string last = "ab", first = "cd", short_one = "x", long_one = "\x95\x5Cxyz";
  ems_.EmsDimWrite(h, 8192, last);
  ems_.EmsDimWrite(h, 8193, first);
  ems_.EmsDimWrite(h, 1, short_one);
  ems_.EmsDimWrite(h, 2, long_one);
  EXPECT_EQ(short_one, "x ");  // the caller's value is made the element's size too
  EXPECT_EQ(long_one, "\x95\x5C");

  EXPECT_EQ(ems_.EmsDimRead(h, 8192), "ab");
  EXPECT_EQ(ems_.EmsDimRead(h, 8193), "cd");
  EXPECT_EQ(ems_.EmsDimRead(h, 1), "x ");
  EXPECT_EQ(ems_.EmsDimRead(h, 2), "\x95\x5C");
  std::string file = dir_.Read("WKems01");
  ASSERT_EQ(file.size(), 16386u);
  EXPECT_EQ(file.substr(0, 4), "x \x95\x5C");
  EXPECT_EQ(file.substr(16382), "abcd");
}

TEST_F(EmsTest, SwapFileLeftOverIsOpenedWithItsContents) {
  dir_.Write("WKems01", "hello");
  {
    EmsArrays ems;
    ems.EmsDimInit(1);
    int h = 0;
    ASSERT_EQ(ems.EmsDim(h, 3, 5), 0);
    EXPECT_EQ(ems.EmsDimRead(h, 1), "hello");
    EXPECT_EQ(ems.EmsDimRead(h, 3), "     ");  // past the end of the file: blanks
    std::string v = "again";
    ems.EmsDimWrite(h, 2, v);
  }
  // Never freed: the file stays for the next run.
  EXPECT_EQ(dir_.Read("WKems01"), "helloagain");
}

TEST_F(EmsTest, ArrayThatCannotBeDeclaredGivesMinusOne) {
  ems_.EmsDimInit(3);
  int h = -7;
  EXPECT_EQ(ems_.EmsDim(h, 10, 0), -1);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(ems_.EmsDim(h, -1, 4), -1);
  EXPECT_EQ(h, 0);

  // The swap file's name is taken by a folder, a FIFO, a link or a second name of another
  // file (a hard link to the dish database): not opened, nothing changed.
  std::filesystem::create_directory("WKems01");
  EXPECT_EQ(ems_.EmsDim(h, 10, 4), -1);
  EXPECT_EQ(h, 0);
  std::filesystem::remove("WKems01");
  ASSERT_EQ(::mkfifo("WKems01", 0644), 0);
  EXPECT_EQ(ems_.EmsDim(h, 10, 4), -1);
  std::filesystem::remove("WKems01");
  dir_.Write("target", "keep");
  std::filesystem::create_symlink("target", "WKems01");
  EXPECT_EQ(ems_.EmsDim(h, 10, 4), -1);
  EXPECT_EQ(dir_.Read("target"), "keep");
  std::filesystem::remove("WKems01");
  std::filesystem::create_hard_link("target", "WKems01");
  EXPECT_EQ(ems_.EmsDim(h, 10, 4), -1);
  EXPECT_EQ(h, 0);
  std::filesystem::remove("WKems01");
  EXPECT_EQ(dir_.Read("target"), "keep");
  EXPECT_EQ(Declare(10, 4), 1);
}

TEST_F(EmsTest, NoHandleNumberAboveTwoDigits) {
  ems_.EmsDimInit(150);
  for (int i = 1; i <= 99; ++i) ASSERT_EQ(Declare(1, 1), i);
  int h = -7;
  EXPECT_EQ(ems_.EmsDim(h, 1, 1), -1);
  EXPECT_EQ(h, 0);
  EXPECT_FALSE(dir_.Exists("WKems100"));
  EXPECT_EQ(Ending([&] { ems_.EmsDimRead(100, 1); }), Sj(u8"EmsDimRead ﾊﾝﾄﾞﾙ番号Error."));
}

TEST_F(EmsTest, MisuseEndsWithItsMessage) {
  ems_.EmsDimInit(2);
  Declare(5, 4);
  std::string v = "abcd";
  struct Case {
    std::function<void()> call;
    const char8_t* message;
  };
  const Case cases[] = {
      {[&] { ems_.EmsDimWrite(0, 1, v); }, u8"EmsDimWrite ﾊﾝﾄﾞﾙ番号Error."},
      {[&] { ems_.EmsDimWrite(3, 1, v); }, u8"EmsDimWrite ﾊﾝﾄﾞﾙ番号Error."},
      {[&] { ems_.EmsDimWrite(2, 1, v); }, u8"EmsDimWrite 未宣言配列."},
      {[&] { ems_.EmsDimRead(-1, 1); }, u8"EmsDimRead ﾊﾝﾄﾞﾙ番号Error."},
      {[&] { ems_.EmsDimRead(2, 1); }, u8"EmsDimRead 未宣言配列."},
      {[&] { ems_.EmsDimFree(3); }, u8"EmsDimFree ﾊﾝﾄﾞﾙ番号Error."},
      {[&] { ems_.EmsDimFree(2); }, u8"EmsDimFree 未宣言配列."},
  };
  for (const Case& c : cases) EXPECT_EQ(Ending(c.call), Sj(c.message));
  EXPECT_EQ(ems_.EmsDimRead(1, 5), "    ");  // the array is untouched by all of these
}

TEST_F(EmsTest, ElementOutsideTheArrayFreesItFirst) {
  std::string v = "x";
  struct Case {
    std::function<void()> call;
    const char8_t* message;
  };
  const Case cases[] = {
      {[&] { ems_.EmsDimWrite(1, 6, v); }, u8"EmsDimWrite 添字Error."},
      {[&] { ems_.EmsDimWrite(1, 0, v); }, u8"EmsDimWrite 添字Error."},
      {[&] { ems_.EmsDimRead(1, 6); }, u8"EmsDimRead 添字Error."},
      {[&] { ems_.EmsDimRead(1, 0); }, u8"EmsDimRead 添字Error."},
  };
  ems_.EmsDimInit(1);
  for (const Case& c : cases) {
    Declare(5, 4);
    EXPECT_EQ(Ending(c.call), Sj(c.message));
    EXPECT_FALSE(dir_.Exists("WKems01"));
    EXPECT_EQ(Ending([&] { ems_.EmsDimFree(1); }), Sj(u8"EmsDimFree 未宣言配列."));
  }
}

TEST_F(EmsTest, WriteThatFailsEndsWithTheErrorMessage) {
  ems_.EmsDimInit(1);
  const int h = Declare(100000, 1);

  // The file size limit stands in for a full disk; without the signal the write just fails.
  rlimit old;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  small.rlim_cur = 4096;
  auto old_signal = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string v = "x";
  std::string ending = Ending([&] { ems_.EmsDimWrite(h, 50000, v); });
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, old_signal);

  EXPECT_EQ(ending, Sj(u8"EmsDimWrite Error."));
  EXPECT_FALSE(dir_.Exists("WKems01"));
}

TEST(EmsErrorTest, TextForStandardErrorIsUtf8) {
  EmsError e(u8"EmsDimRead ﾊﾝﾄﾞﾙ番号Error.");
  EXPECT_STREQ(e.what(), reinterpret_cast<const char*>(u8"EmsDimRead ﾊﾝﾄﾞﾙ番号Error."));
  EXPECT_EQ(e.message(), "EmsDimRead \xCA\xDD\xC4\xDE\xD9\x94\xD4\x8D\x86" "Error.");
}

}  // namespace
}  // namespace ems
