// A reading found by a key of Latin letters: each spelling rule on its own, both sides of it,
// across the words of a reading and from inside a syllable.
#include "text/romaji.h"

#include <gtest/gtest.h>

#include <string>

#include "text/find_key.h"
#include "text/sjis.h"

namespace text {
namespace {

std::string Sj(const std::string& utf8) { return sjis::FromUtf8(utf8).value(); }

// Does some spelling of the reading (written as the dictionary writes it) hold the key?
bool Holds(const std::string& reading, const std::string& key) {
  return RomajiKey(FindKey(Sj(key))).Holds(RomajiOf(ParseKanjiReading(Sj(reading)).value()));
}

TEST(Romaji, HepburnKunreiAndWhatInputMethodsTake) {
  struct Case {
    const char* reading;
    const char* key;
    bool holds;
  } const cases[] = {
      {"からあげ", "karaage", true},
      {"カラアゲ", "KARAAGE", true},  // the key's case and width are folded away
      {"からあげ", "ｋａｒａａｇｅ", true},
      {"からあげ", "karage", false},
      {"すし", "sushi", true},          {"すし", "susi", true},      {"すし", "susshi", false},
      {"ちくわ", "chikuwa", true},      {"ちくわ", "tikuwa", true},  {"ちくわ", "cikuwa", false},
      {"つくね", "tsukune", true},      {"つくね", "tukune", true},
      {"ふぐ", "fugu", true},           {"ふぐ", "hugu", true},
      {"ひじき", "hijiki", true},       {"ひじき", "hiziki", true},
      {"しゃけ", "shake", true},        {"しゃけ", "syake", true},   {"しゃけ", "shiyake", false},
      {"ちゃーはん", "chaahan", true},  {"ちゃーはん", "tyahan", true},
      {"じゃがいも", "jagaimo", true},  {"じゃがいも", "zyagaimo", true}, {"じゃがいも", "jyagaimo", true},
      // ん: n, or nn before a vowel as before anything; m before b, m and p.
      {"きんあん", "kinan", true},      {"きんあん", "kinnan", true},
      {"てんぷら", "tenpura", true},    {"てんぷら", "tempura", true}, {"てんぷら", "tennpura", true},
      {"さんま", "samma", true},        {"かんてん", "kamten", false},
      // The small っ doubles the consonant after it.
      {"きって", "kitte", true},        {"きって", "kite", false},   {"きって", "kixtute", true},
      {"まっちゃ", "matcha", true},     {"まっちゃ", "maccha", true}, {"まっちゃ", "mattya", true},
      {"ほっけ", "hokke", true},        {"ほっけ", "hoke", false},
      // Long vowels: おう as ou, oo or o; うう as uu or u; ー doubled, left out or "-".
      {"とうふ", "toufu", true},        {"とうふ", "toofu", true},   {"とうふ", "tofu", true},
      {"ぎゅうにゅう", "gyuunyuu", true}, {"ぎゅうにゅう", "gyunyu", true},
      {"おおさか", "osaka", true},      {"おおさか", "oosaka", true},
      {"ラーメン", "ramen", true},      {"ラーメン", "raamen", true}, {"ラーメン", "ra-men", true},
      {"ラーメン", "rаmen", false},  // a Cyrillic а is no a
      {"ラーメン", "rimen", false},
      {"とんかつ", "tonkatsu", true},   {"とんかつ", "tonkatu", true},
      {"ぎょうざ", "gyoza", true},      {"ぎょうざ", "gyouza", true}, {"ぎょうざ", "gyooza", true},
      // Found from inside a syllable and along one choice of each word.
      {"からあげ", "araa", true},
      {"{さば|しょう|せい}のみそに", "sabanomisoni", true},
      {"{さば|しょう|せい}のみそに", "shounomi", true},
      {"{さば|しょう|せい}のみそに", "sabashou", false},
      {"{にく|しし}じゃが", "nikujaga", true},
      {"{にく|しし}じゃが", "shishizyaga", true},
      {"{にく|しし}じゃが 2", "jaga 2", true},
      {"{とん|ぶた}{じる|しる}", "tonjiru", true},
      {"{とん|ぶた}{じる|しる}", "butashiru", true},
      {"{とん|ぶた}{じる|しる}", "tonbuta", false},
      // Across the words: っ before a word, a long vowel after one.
      {"{か|き}っ{か|け}", "kikke", true},
      {"{ら|り}ー{めん}", "riimen", true},
      // Letters stay letters.
      {"bbqそーす", "bbqsosu", true},
      {"bbqそーす", "bbq", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Holds(c.reading, c.key), c.holds) << c.reading << " / " << c.key;
    // The find turns a reading away unmatched when its codes' letters miss a letter of the
    // key: never one that holds it.
    if (!c.holds) continue;
    uint64_t need = 0, have = 0;
    for (const char32_t k : FindKey(Sj(c.key))) need |= CodeBit(k);
    const Reading reading = ParseKanjiReading(Sj(c.reading)).value();
    for (const char32_t k : reading) have |= RomajiBits(k);
    EXPECT_EQ(need & ~have, 0u) << c.reading << " / " << c.key;
  }
}

}  // namespace
}  // namespace text
