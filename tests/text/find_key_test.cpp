#include "text/find_key.h"

#include <gtest/gtest.h>

#include <string>

#include "text/sjis.h"

namespace text {
namespace {

std::string Sjis(const std::string& utf8) {
  const auto s = sjis::FromUtf8(utf8);
  EXPECT_TRUE(s.has_value()) << utf8;
  return s.value_or("");
}

bool Holds(const std::string& text, const std::string& wanted) {
  return FindKey(text).find(FindKey(wanted)) != std::u32string::npos;
}

TEST(FindKey, FoldsHowATextWasTypedAndNothingElse) {
  struct Case {
    std::string text, wanted;  // UTF-8
    bool holds;
  } const cases[] = {
      // Half-width katakana, full-width katakana and hiragana.
      {"ﾐﾈｽﾄﾛｰﾈ", "ミネストローネ", true},
      {"ミネストローネ", "みねすとろーね", true},
      {"みねすとろーね", "ﾈｽﾄ", true},
      {"ｧｨｩｪｫｬｭｮｯ", "ぁぃぅぇぉゃゅょっ", true},
      {"ｱ", "ァ", false},  // a small kana is not its large one
      // ﾞ and ﾟ join the kana before them; a kana without that form keeps the mark apart.
      {"ｶﾞｽﾊﾟﾁｮ", "ガスパチョ", true},
      {"ｶﾞｽﾊﾟﾁｮ", "がすぱちょ", true},
      {"ﾀﾞｼ", "だし", true},
      {"ｳﾞｨｼｿﾜｰｽﾞ", "ヴィシソワーズ", true},
      {"ﾎﾟﾄﾌ", "ボトフ", false},
      {"ﾊﾞｼﾞﾙ", "ハシル", false},
      {"ｶﾞ", "ｶ", false},  // ガ does not hold カ
      {"ｱﾞ", "ア", true},  // ア has no voiced form: the mark stays a character of its own
      {"ｱﾞ", "ｱ゛", true},
      {"カ゛レー", "ガレー", true},  // a full-width mark joins too
      // Full-width and half-width ASCII, upper and lower case.
      {"ＴＯＦＵ", "tofu", true},
      {"Tofu Steak", "ＴＯＦＵ ｓｔｅａｋ", true},
      {"No.１２", "no.12", true},
      {"ａｂｃ", "ABD", false},
      // Blanks of either width.
      {"COOK　BOOK", "cook book", true},
      {"cook book", "ＣＯＯＫ　ＢＯＯＫ", true},
      {"cookbook", "cook book", false},
      // Everything else is compared as it is.
      {"豆腐ハンバーグ", "豆腐", true},
      {"豆腐", "豆府", false},
      {"ﾄﾏﾄ｡", "トマト。", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Holds(Sjis(c.text), Sjis(c.wanted)), c.holds) << c.text << " / " << c.wanted;
    // The first look never turns away a text that holds the key.
    if (c.holds) {
      EXPECT_TRUE(FindFilter(FindKey(Sjis(c.wanted))).MayHold(Sjis(c.text))) << c.text << " / " << c.wanted;
    }
  }
}

TEST(FindFilter, TurnsAwayTextsWithoutTheCharacterAndLooksAtWholeCharactersOnly) {
  const FindFilter tofu(FindKey(Sjis("豆腐")));
  EXPECT_FALSE(tofu.MayHold(Sjis("肉じゃが\nカレー")));
  EXPECT_TRUE(tofu.MayHold(Sjis("麻婆豆腐")));
  // A backslash is the trail of 表 (95 5C), and a character of its own after 81 81.
  const FindFilter backslash(FindKey("\\"));
  EXPECT_FALSE(backslash.MayHold("\x95\x5C"));
  EXPECT_TRUE(backslash.MayHold("\x81\x81\x5C"));
  EXPECT_TRUE(backslash.MayHold("a\n\x5C"));
  // Blanks and marks alone give nothing to look for: every text may hold them.
  EXPECT_TRUE(FindFilter(FindKey(Sjis("a b"))).MayHold("a\x81\x40" "b"));
  EXPECT_TRUE(FindFilter(FindKey(Sjis("゛"))).MayHold("x"));
}

TEST(FindKey, WholeCharactersOnlyAndNoBlanksAtTheEnds) {
  // 表 is 95 5C, and 5C is a backslash.
  EXPECT_FALSE(Holds("\x95\x5C", "\\"));
  EXPECT_FALSE(Holds("\x83\x41", "A"));  // ア ends in 41, an A
  // A lead byte without its trail is the blank it is shown as, not a character.
  EXPECT_FALSE(Holds("\x83", "\x83\x41"));
  EXPECT_EQ(FindKey("a\x83 b"), FindKey("a  b"));
  // Blanks of either width before and after a text are not part of its key.
  EXPECT_EQ(FindKey(" \x81\x40tofu\x81\x40  "), FindKey("tofu"));
  EXPECT_EQ(FindKey("   "), U"");
  // Marks join only within one appended text: a text that starts with ﾞ does not change the
  // last character of the one before it.
  std::u32string two = FindKey("\xB6");  // ｶ
  AppendFindKey(two, "\xDE");            // ﾞ
  EXPECT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0], FindKey("\xB6")[0]);
}

}  // namespace
}  // namespace text
