// How texts are read for the find: the dictionary's output taken apart, the runs of a text
// that go to the dictionary, and a key of kana found along any choice of readings.
#include "text/reading.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "text/find_key.h"
#include "text/kanji_reader.h"
#include "text/readings.h"
#include "text/sjis.h"

namespace text {
namespace {

std::string Sj(const std::string& utf8) { return sjis::FromUtf8(utf8).value(); }

// A reading written as the dictionary writes it, in UTF-8, for the expectations.
Reading R(const std::string& utf8) { return ParseKanjiReading(Sj(utf8)).value(); }

TEST(ParseKanjiReading, WordsReadInSeveralWays) {
  struct Case {
    std::string in;        // Shift-JIS
    bool ok;
    std::u32string codes;  // with O, |, C for the marks
  } const cases[] = {
      {Sj("{さば|しょう}のみそに"), true, U"Oサバ|ショウCノミソニ"},
      {Sj("ご{めし|はん}"), true, U"ゴOメシ|ハンC"},
      // ボ ポ マ end in the bytes of { | }: they stay characters.
      {Sj("ボポマ"), true, U"ボポマ"},
      {Sj("{ボ|ポ}マ"), true, U"Oボ|ポCマ"},
      {Sj("ｶﾞ ｱ"), true, U"ガ ア"},  // blanks inside a reading are kept
      {Sj("{さば"), false, U""},
      {Sj("さば}"), false, U""},
      {Sj("さ|ば"), false, U""},
      {Sj("{さ{ば}}"), false, U""},
      {"", true, U""},
  };
  for (const Case& c : cases) {
    const std::optional<Reading> r = ParseKanjiReading(c.in);
    ASSERT_EQ(r.has_value(), c.ok) << sjis::ToUtf8(c.in);
    if (!r) continue;
    std::u32string shown;
    for (const char32_t k : *r)
      shown += k == kReadingOpen ? U'O' : k == kReadingOr ? U'|' : k == kReadingClose ? U'C' : k;
    EXPECT_EQ(shown, c.codes) << sjis::ToUtf8(c.in);
  }
}

TEST(ReadingOf, RunsWithAKanjiGoToTheDictionaryTheRestKeepsItsLetters) {
  struct Case {
    std::string text;               // UTF-8
    std::vector<std::string> runs;  // what is asked, UTF-8
    std::string reading;            // in the dictionary's notation
    bool read;
  } const cases[] = {
      {"唐揚げ", {"唐揚げ"}, "カラアゲ", true},
      // ASCII ends a run: the number is no part of the word read.
      {"肉じゃが 12", {"肉じゃが"}, "{にく|しし}じゃが 12", true},
      {"  鶏の唐揚げ　玉子  ", {"鶏の唐揚げ　玉子"}, "とりのからあげ たまご", true},
      {"ﾐﾈｽﾄﾛｰﾈ", {}, "ミネストローネ", false},  // no kanji: nothing to read
      {"ABC定食", {"定食"}, "abcていしょく", true},
      {"ｶﾗｱｹﾞ唐揚", {"ｶﾗｱｹﾞ唐揚"}, "からあげからあげ", true},  // half-width kana are part of a run
      {"", {}, "", false},
  };
  const std::map<std::string, std::string> dictionary = {
      {"唐揚げ", "からあげ"},         {"肉じゃが", "{にく|しし}じゃが"}, {"鶏の唐揚げ　玉子", "とりのからあげ　たまご"},
      {"定食", "ていしょく"},       {"ｶﾗｱｹﾞ唐揚", "ｶﾗｱｹﾞからあげ"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> asked;
    std::vector<Reading> kept;
    kept.reserve(8);
    const ReadText r = ReadingOf(Sj(c.text), [&](std::string_view run) -> const Reading* {
      asked.push_back(sjis::ToUtf8(run));
      kept.push_back(R(dictionary.at(asked.back())));
      return &kept.back();
    });
    EXPECT_EQ(asked, c.runs) << c.text;
    EXPECT_EQ(r.reading, R(c.reading)) << c.text;
    EXPECT_EQ(r.read, c.read) << c.text;
  }
  // Without a dictionary the run keeps its letters.
  const ReadText kept = ReadingOf(Sj("唐揚げ 2"), [](std::string_view) -> const Reading* { return nullptr; });
  EXPECT_EQ(kept.reading, FindKey(Sj("唐揚げ 2")));
  EXPECT_FALSE(kept.read);
}

TEST(ReadingHolds, AKeyAlongAnyChoiceWordByWord) {
  struct Case {
    std::string reading, key;
    bool holds;
  } const cases[] = {
      {"{さば|しょう|せい}のみそに", "さばのみそに", true},
      {"{さば|しょう|せい}のみそに", "せいのみ", true},
      {"{さば|しょう|せい}のみそに", "ばのみ", true},       // from inside a choice
      {"{さば|しょう|せい}のみそに", "さばしょう", false},  // two choices of one word
      {"{さば|しょう|せい}のみそに", "うのみそ", true},
      {"{とん|ぶた}{じる|しる}", "ぶたじる", true},
      {"{とん|ぶた}{じる|しる}", "とんしる", true},
      {"{とん|ぶた}{じる|しる}", "とんぶた", false},
      {"{とん|ぶた}{じる|しる}", "んじ", true},            // across two words
      {"{とん|ぶた}{じる|しる}", "たし", true},
      {"{とん|ぶた}{じる|しる}", "じるしる", false},
      {"ご{めし|はん}", "ごはん", true},
      {"ご{めし|はん}", "ごめ", true},
      {"ご{めし|はん}", "ごはんだ", false},  // the key runs past the end
      {"からあげ", "からあげ", true},
      {"からあげ", "カラアゲ", true},
      {"からあげ", "あげから", false},
      {"{|ご}はん", "ごはん", true},  // an alternative of nothing
      {"{|ご}はん", "はん", true},
  };
  for (const Case& c : cases) {
    const KeyBits key(FindKey(Sj(c.key)));
    EXPECT_EQ(ReadingHolds(R(c.reading), key), c.holds) << c.reading << " / " << c.key;
  }
}

// The dictionary installed with the program reads the dishes people type as they are read.
TEST(KanjiLibrary, ReadsDishesAsTheyAreSaid) {
  const int installed = OpenKanjiWords(KanjiDictionaryPath().words);
  ASSERT_GE(installed, 0) << "no dictionary at " << KanjiDictionaryPath().words;
  close(installed);
  struct Case {
    std::string text, key;
  } const cases[] = {
      {"唐揚げ", "からあげ"},       {"唐揚げ", "ｶﾗｱｹﾞ"},           {"味噌汁", "みそしる"},
      {"豚肉", "ぶたにく"},         {"鯖の味噌煮", "さばのみそに"}, {"回鍋肉", "ほいこうろう"},
      {"豚汁", "とんじる"},         {"豚汁", "ぶたじる"},           {"麻婆豆腐", "まーぼー"},
      {"麻婆豆腐", "まあぼう"},     {"肉じゃが", "にくじゃが"},     {"鶏の唐揚げ", "とりのから"},
  };
  Readings readings;
  for (const Case& c : cases) {
    ReadingFind find(readings, FindKey(Sj(c.key)));
    EXPECT_TRUE(find.Holds(Sj(c.text))) << c.text << " / " << c.key;
  }
  ReadingFind find(readings, FindKey(Sj("からあげ")));
  EXPECT_FALSE(find.Holds(Sj("味噌汁")));
  EXPECT_FALSE(readings.dictionary_missing());
}

}  // namespace
}  // namespace text
