#include "text/find_key.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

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

// Each range that folds, at its first and its last character, and the character just outside
// it on either side, which keeps its own code (a range one short at either end, or one too
// long, fails a row).
TEST(FindKey, EveryRangeFoldsFromItsFirstToItsLastCharacterAndNoFurther) {
  struct Case {
    std::string text, other;  // UTF-8
    bool same;
  } const cases[] = {
      // ASCII capitals A to Z; @ and [ stand on either side.
      {"A", "a", true}, {"Z", "z", true}, {"@", "`", false}, {"[", "{", false},
      // Full-width ASCII, ！ to ～; its capitals Ａ to Ｚ fold on to the small letters.
      {"！", "!", true}, {"～", "~", true}, {"Ａ", "a", true}, {"Ｚ", "z", true},
      {"＠", "`", false}, {"［", "{", false}, {"＠", "@", true}, {"［", "[", true},
      // Hiragana ぁ to ん, and ゝ ゞ, are their katakana; the marks ゛ ゜ between them are not
      // kana.
      {"ぁ", "ァ", true}, {"ん", "ン", true}, {"ゝ", "ヽ", true}, {"ゞ", "ヾ", true},
      {"゛", "・", false}, {"゜", "ー", false},
      // Half-width katakana and punctuation, ｡ to ﾟ.
      {"｡", "。", true}, {"ｦ", "ヲ", true}, {"ﾝ", "ン", true}, {"ﾟ", "゜", true}, {"ﾞ", "゛", true},
      // ﾞ joins カ to チ (odd codes), ツ テ ト, ウ and ヽ; ォ before カ and ッ after チ have no
      // voiced form.
      {"ｶﾞ", "ガ", true}, {"ﾁﾞ", "ヂ", true}, {"ﾂﾞ", "ヅ", true}, {"ﾃﾞ", "デ", true}, {"ﾄﾞ", "ド", true},
      {"ｳﾞ", "ヴ", true}, {"ヽ゛", "ヾ", true}, {"か゛", "が", true},
      {"ｫﾞ", "オ", false}, {"ｯﾞ", "ツ", false}, {"ﾅﾞ", "ニ", false},
      // ﾞ and ﾟ join ハ to ホ (every third code); ヌ before and マ after have neither form.
      {"ﾊﾞ", "バ", true}, {"ﾎﾞ", "ボ", true}, {"ﾊﾟ", "パ", true}, {"ﾎﾟ", "ポ", true},
      {"ﾇﾞ", "ネ", false}, {"ﾏﾞ", "ミ", false}, {"ﾏﾟ", "ム", false}, {"ﾇﾟ", "ノ", false},
  };
  for (const Case& c : cases) {
    const std::string text = Sjis(c.text), other = Sjis(c.other);
    EXPECT_EQ(FindKey(text) == FindKey(other), c.same) << c.text << " / " << c.other;
    if (c.same) {
      EXPECT_TRUE(FindFilter(FindKey(other)).MayHold(text)) << c.text << " / " << c.other;
      EXPECT_TRUE(FindFilter(FindKey(text)).MayHold(other)) << c.other << " / " << c.text;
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

// The one-pass match says what the key of the whole text says, on texts made of what folds,
// joins and splits: kana of both widths with their marks (on their own too), the blanks, a
// lead byte without its trail, a trail byte that is also ASCII.
TEST(LetterKey, FindsWhatTheTextsKeyHolds) {
  const std::vector<std::string> pieces = {
      "\xB6", "\xDE", "\xDF", "\xCA", "\x81\x4A", "\x81\x4B", Sjis("か"), Sjis("カ"), Sjis("ガ"), Sjis("は"),
      Sjis("パ"), "a", "A", Sjis("ａ"), " ", "\x81\x40", "\x83", "\x95\x5C", "\\", Sjis("豆"), Sjis("ー")};
  std::mt19937 random(25);
  auto text_of = [&](size_t most) {
    std::string t;
    for (size_t n = random() % (most + 1); n > 0; --n) t += pieces[random() % pieces.size()];
    return t;
  };
  int keys = 0;
  for (int i = 0; i < 800; ++i) {
    const std::u32string key = FindKey(text_of(4));
    if (key.empty()) continue;
    ++keys;
    const LetterKey letters(key);
    for (int j = 0; j < 60; ++j) {
      const std::string t = text_of(12);
      ASSERT_EQ(letters.HeldBy(t), FindKey(t).find(key) != std::u32string::npos)
          << "text " << ::testing::PrintToString(t) << " key of " << key.size() << " codes";
    }
  }
  EXPECT_GT(keys, 500);
}

}  // namespace
}  // namespace text
