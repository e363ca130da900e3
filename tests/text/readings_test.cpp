// The readings a run keeps: what goes to the dictionary and how often, which keys look at
// readings at all, and the find without a dictionary.
#include "text/readings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "text/find_key.h"
#include "text/sjis.h"

namespace text {
namespace {

std::string Sj(const std::string& utf8) { return sjis::FromUtf8(utf8).value(); }

// A dictionary of a few words that counts what it is asked; with no words, no dictionary.
class FakeSource : public KanjiSource {
 public:
  explicit FakeSource(std::map<std::string, std::string> words) : words_(std::move(words)) {}
  std::optional<std::string> Read(std::string_view run) override {
    asked.push_back(sjis::ToUtf8(run));
    if (words_.empty()) return std::nullopt;
    const auto at = words_.find(asked.back());
    return at == words_.end() ? std::string(run) : Sj(at->second);
  }
  void Done() override { ++done; }
  std::vector<std::string> asked;
  int done = 0;

 private:
  std::map<std::string, std::string> words_;
};

bool Finds(Readings& r, const std::string& key, const std::string& text) {
  ReadingFind find(r, FindKey(Sj(key)));
  return find.Holds(Sj(text));
}

TEST(Readings, EachRunIsReadOnceInARun) {
  FakeSource dictionary({{"唐揚げ", "からあげ"}, {"肉じゃが", "{にく|しし}じゃが"}});
  Readings r(dictionary);
  {
    ReadingFind find(r, FindKey(Sj("からあげ")));
    EXPECT_TRUE(find.Holds(Sj("唐揚げ 1")));
    EXPECT_TRUE(find.Holds(Sj("唐揚げ 2          ")));  // a padded field
    EXPECT_FALSE(find.Holds(Sj("肉じゃが 1")));
    EXPECT_FALSE(find.Holds(Sj("肉じゃが 2")));
  }
  EXPECT_EQ(dictionary.done, 1);  // the streams given back once, at the end of the find
  EXPECT_TRUE(Finds(r, "nikujaga", "肉じゃが 2"));
  EXPECT_TRUE(Finds(r, "シシジャガ", "肉じゃが 1"));
  // A text changed by another program is a text of its own: read when met.
  EXPECT_TRUE(Finds(r, "にく", "肉じゃが 3"));
  EXPECT_EQ(dictionary.asked, (std::vector<std::string>{"唐揚げ", "肉じゃが"}));
  EXPECT_EQ(dictionary.done, 1);  // the later finds read nothing
}

TEST(Readings, OnlyKeysOfKanaOrLettersLookAtReadings) {
  FakeSource dictionary(std::map<std::string, std::string>{{"唐揚げ", "からあげ"}});
  Readings r(dictionary);
  struct Case {
    std::string key, text;
    bool active, holds;
  } const cases[] = {
      {"からあげ", "唐揚げ", true, true},
      {"ｶﾗｱｹﾞ", "唐揚げ", true, true},
      {"karaage", "唐揚げ", true, true},
      {"KARAAGE", "唐揚げ", true, true},
      {"唐揚", "唐揚げ", false, false},   // kanji: the letters find it
      {"123", "唐揚げ 123", false, false},
      {"あげ", "ｶﾗｱｹﾞ", true, false},      // no kanji: the letters find it
      {"ramen", "ﾗｰﾒﾝ", true, true},       // but the letters cannot spell it
      {"ramen", "ramen", true, false},     // nor ASCII, which is its own reading
  };
  for (const Case& c : cases) {
    ReadingFind find(r, FindKey(Sj(c.key)));
    EXPECT_EQ(find.active(), c.active) << c.key;
    EXPECT_EQ(find.Holds(Sj(c.text)), c.holds) << c.key << " / " << c.text;
  }
  EXPECT_EQ(dictionary.asked, (std::vector<std::string>{"唐揚げ"}));
}

TEST(Readings, WithoutADictionaryKanaStillSpellButKanjiKeepTheirLetters) {
  FakeSource none({});
  Readings r(none);
  EXPECT_FALSE(r.dictionary_missing());
  EXPECT_TRUE(Finds(r, "ramen", "ラーメン"));
  EXPECT_FALSE(r.dictionary_missing());  // nothing needed reading yet
  EXPECT_FALSE(Finds(r, "からあげ", "唐揚げ"));
  EXPECT_TRUE(r.dictionary_missing());
  EXPECT_TRUE(Finds(r, "tonkatsu", "とんかつ定食"));
  EXPECT_FALSE(Finds(r, "karaage", "鶏の唐揚げ"));
  EXPECT_EQ(none.asked.size(), 1u);  // asked once, then never again
}

// Thousands of texts, met in the same order find after find and then in another: every find
// answers for the texts as they stand, and only texts never met before go to the dictionary.
TEST(Readings, ManyTextsInTheSameOrderOrAnother) {
  FakeSource dictionary({{"唐揚げ", "からあげ"}, {"焼き鳥", "やきとり"}});
  Readings r(dictionary);
  std::vector<std::string> texts;
  for (int i = 0; i < 3000; ++i) texts.push_back(Sj((i % 3 == 0 ? "焼き鳥 " : "唐揚げ ") + std::to_string(i)));
  auto found = [&](const std::string& key) {
    ReadingFind find(r, FindKey(Sj(key)));
    std::vector<int> holding;
    for (size_t i = 0; i < texts.size(); ++i)
      if (find.Holds(texts[i])) holding.push_back(static_cast<int>(i));
    return holding;
  };
  auto every = [&](int first, int step) {
    std::vector<int> v;
    for (int i = first; i < static_cast<int>(texts.size()); i += step) v.push_back(i);
    return v;
  };
  const std::vector<int> yakitori = every(0, 3);
  EXPECT_EQ(found("やきとり"), yakitori);
  EXPECT_EQ(found("yakitori"), yakitori);
  EXPECT_EQ(found("やきとり"), yakitori);
  EXPECT_EQ(dictionary.asked.size(), 2u);
  // One text changed where it stands, then the first left out: all after it met one place on.
  texts[1500] = Sj("焼き鳥 丼");
  EXPECT_EQ(found("どん").size(), 0u);  // 丼 is not read by this dictionary: its letters stay
  texts.erase(texts.begin());
  std::vector<int> now;
  for (size_t i = 0; i < texts.size(); ++i)
    if (i % 3 == 2 || i == 1499) now.push_back(static_cast<int>(i));
  EXPECT_EQ(found("yakitori"), now);
  EXPECT_EQ(found("やきとり"), now);
  EXPECT_EQ(dictionary.asked, (std::vector<std::string>{"焼き鳥", "唐揚げ", "丼"}));
}

}  // namespace
}  // namespace text
