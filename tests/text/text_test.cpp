#include "text/text.h"
#include "text/whole_chars.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>

namespace text {
namespace {

TEST(Text, Trim) {
  struct Case {
    std::string in, out;
  } const cases[] = {
      {"  abc ", "abc"},
      {"a b", "a b"},
      {"   ", ""},
      {"", ""},
      {"\tx\t", "\tx\t"},                          // only 0x20 is a blank
      {"\x81\x40x\x81\x40", "\x81\x40x\x81\x40"},  // nor is the ideographic space
      {"\x95\x5C ", "\x95\x5C"},
  };
  for (const Case& c : cases) EXPECT_EQ(Trim(c.in), c.out) << '[' << c.in << ']';
}

TEST(Text, AlignTexts) {
  struct Case {
    std::string in;
    int w;
    std::string left, right;
  } const cases[] = {
      {"  abc ", 5, "abc  ", "  abc"},
      {"  abc ", 2, "ab", "bc"},
      {"abc", 3, "abc", "abc"},
      {"abc", 0, "", ""},
      {"abc", -1, "", ""},
      {"   ", 2, "  ", "  "},
      // Widths count bytes; a cut may fall between the two bytes of 表.
      {"a\x95\x5C", 2, "a\x95", "\x95\x5C"},
      {"\x95\\b", 2, "\x95\\", "\\b"},  // 0x5C is the trail of 表 and a backslash
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AlignLeft(c.in, c.w), c.left) << '[' << c.in << "] " << c.w;
    EXPECT_EQ(AlignRight(c.in, c.w), c.right) << '[' << c.in << "] " << c.w;
  }
}

TEST(Text, Numbers) {
  struct Case {
    long n;
    int w;
    std::string right, zeros;
  } const cases[] = {
      {12, 4, "  12", "0012"},     {7, 3, "  7", "007"},     {0, 2, " 0", "00"},
      {-7, 4, "  -7", "00-7"},     {12345, 3, "345", "345"}, {-12345, 3, "345", "345"},
      {LONG_MIN, 3, "808", "808"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AlignRight(c.n, c.w), c.right) << c.n << ' ' << c.w;
    EXPECT_EQ(ZeroPad(c.n, c.w), c.zeros) << c.n << ' ' << c.w;
  }
}

TEST(Text, FitNeitherTrimsNorKeepsExtra) {
  EXPECT_EQ(Fit(" ab ", 6), " ab   ");
  EXPECT_EQ(Fit(" ab ", 2), " a");
  EXPECT_EQ(Fit("\x95\x5C", 1), "\x95");
  EXPECT_EQ(Fit("", 0), "");
  EXPECT_EQ(Fit("x", -3), "");
}

// Cutting to bytes may split a character; cutting whole never ends on half of one.
TEST(Text, CutBytesAgainstCutWhole) {
  struct Case {
    std::string in;
    int w;
    std::string bytes, whole;
  } const cases[] = {
      {"abc", 2, "ab", "ab"},
      {"abc", 5, "abc", "abc"},
      {"abc", 0, "", ""},
      {"abc", -2, "", ""},
      {"a\x95\x5C", 2, "a\x95", "a"},          // 表 cut after its lead
      {"a\x95\x5C", 3, "a\x95\x5C", "a\x95\x5C"},
      {"\x95\x5C\x95\x5C", 3, "\x95\x5C\x95", "\x95\x5C"},
      {"\x95\\b", 2, "\x95\\", "\x95\\"},   // the 0x5C trail is not a character of its own
      {"\x5C\x95\x5C", 2, "\x5C\x95", "\x5C"},   // a backslash, then 表
      {"ab\x96", 5, "ab\x96", "ab"},               // a lead byte that lost its trail
      {"a\x96 b", 2, "a\x96", "a"},
      {"a\x96 b", 4, "a\x96 b", "a\x96 b"},      // inside a text it is left alone
      {"\xB1\xB2", 1, "\xB1", "\xB1"},           // half-width kana is one byte
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CutBytes(c.in, c.w), c.bytes) << '[' << c.in << "] " << c.w;
    EXPECT_EQ(CutWhole(c.in, c.w), c.whole) << '[' << c.in << "] " << c.w;
    const size_t w = c.w > 0 ? static_cast<size_t>(c.w) : 0;
    EXPECT_EQ(Fit(c.in, c.w), c.bytes + std::string(w - c.bytes.size(), ' ')) << '[' << c.in << "] " << c.w;
  }
}

// A name shortened for a message keeps whole characters and says it was cut; on both sides of
// the width, and where the cut falls inside a character whose trail is 0x5C.
TEST(Text, ShortenEndsInAnEllipsisOnlyWhenCut) {
  const std::string dots = "\x81\x63";
  struct Case {
    std::string in;
    int w;
    std::string want;
  } const cases[] = {
      {"abcdef", 6, "abcdef"},
      {"abcdef", 7, "abcdef"},
      {"abcdef", 5, "abc" + dots},
      {"ab\x95\x5C", 4, "ab\x95\x5C"},
      {"ab\x95\x5C" "c", 4, "ab" + dots},
      {"a\x95\x5C" "c", 3, "a" + dots},  // 表 does not fit before the "…"
      {"abc", 1, "a"},                 // no room for the "…"
      {"abc", 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Shorten(c.in, c.w), c.want) << '[' << c.in << "] " << c.w;
}

TEST(Text, UpperSjisLeavesDoubleByteCharactersAlone) {
  struct Case {
    std::string in, out;
  } const cases[] = {
      {"abz{`", "ABZ{`"},
      {"\x95\\a", "\x95\\A"},            // 表 then a
      {"\x82\x61\x62", "\x82\x61\x42"},  // full-width Ｂ ends in 'a', then b
      {"\x82\x61\x82\x7A", "\x82\x61\x82\x7A"},
      {"\xB1\x61", "\xB1\x41"},  // half-width kana is one byte
      {"\x81 a", "\x81 A"},      // a lead before a non-trail owns nothing
      {"a\x82", "A\x82"},        // a lead at the end
  };
  for (const Case& c : cases) EXPECT_EQ(UpperSjis(c.in), c.out) << c.in;
}

// A message naming a file keeps its reason whole: the name gives way, by whole characters,
// ending in "…" (81 63).
TEST(Text, NameThenTextShortensTheNameNotTheReason) {
  struct Case {
    const char* what;
    std::string name, rest;
    int w;
    std::string out;
  } const cases[] = {
      {"fits exactly", "abcd", "(why)", 9, "abcd(why)"},
      {"one byte over", "abcde", "(why)", 9, "ab\x81\x63(why)"},
      {"a kanji at the cut", "a\x95\\bc", "(why)", 9, "a\x81\x63(why)"},  // 表 does not fit
      {"a kanji just fits", "ab\x95\\cde", "(w)", 9, "ab\x95\\\x81\x63(w)"},
      {"no room for the name", "abc", "(reason)", 9, "\x81\x63(reason"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NameThenText(c.name, c.rest, c.w), c.out) << c.what;
    EXPECT_LE(NameThenText(c.name, c.rest, c.w).size(), static_cast<size_t>(c.w)) << c.what;
  }
}

}  // namespace
}  // namespace text

namespace text {
namespace {

// The eight-byte fast path of FitInPlace must give what the plain character walk gives:
// random texts of the bytes that matter (blanks, ASCII, lead bytes, trail bytes of 0x40 and
// 0x5C, half-width kana) at every width around the eight-byte steps.
TEST(Text, FitInPlaceAgreesWithTheCharacterWalk) {
  const unsigned char bytes[] = {' ', 'A', 0x81, 0x5C, 0x40, 0xFC, 0xA0, 0xE0, 0x9F, 0x7F};
  std::mt19937 random(7);
  for (int n = 0; n < 20000; ++n) {
    std::string text(random() % 40, ' ');
    for (char& c : text) c = static_cast<char>(bytes[random() % sizeof bytes]);
    const size_t width = random() % 41;
    std::string expected = text;
    expected.resize(width, ' ');
    BlankBrokenChars(expected);
    std::string fitted = text;
    FitInPlace(fitted, width);
    ASSERT_EQ(fitted, expected) << "case " << n << " width " << width;
  }
}

}  // namespace
}  // namespace text
