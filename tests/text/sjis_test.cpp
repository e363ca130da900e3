#include "text/sjis.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace text::sjis {
namespace {

// Every code CP932 defines, single bytes from 0x80 up and all lead/trail pairs.
std::vector<std::string> AllCodes() {
  std::vector<std::string> codes;
  for (int b = 0x80; b < 0x100; ++b) {
    if (ToUnicode(static_cast<uint8_t>(b)) != 0)
      codes.push_back(std::string(1, static_cast<char>(b)));
  }
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (ToUnicode(static_cast<uint8_t>(lead), static_cast<uint8_t>(trail)) != 0) {
        codes.push_back({static_cast<char>(lead), static_cast<char>(trail)});
      }
    }
  }
  return codes;
}

char32_t UnicodeOf(const std::string& code) {
  const uint8_t first = static_cast<uint8_t>(code[0]);
  return code.size() == 1 ? ToUnicode(first) : ToUnicode(first, static_cast<uint8_t>(code[1]));
}

std::string Hex(const std::string& bytes) {
  std::string out;
  char buf[4];
  for (char c : bytes) {
    std::snprintf(buf, sizeof buf, "%02X", static_cast<uint8_t>(c));
    out += buf;
  }
  return out;
}

TEST(SjisTables, EveryCodeRoundTrips) {
  std::string preferred_text;
  for (const std::string& code : AllCodes()) {
    const char32_t cp = UnicodeOf(code);
    const std::string back = FromUnicode(cp);
    ASSERT_FALSE(back.empty()) << Hex(code);
    ASSERT_EQ(UnicodeOf(back), cp) << Hex(code) << " came back as " << Hex(back);
    if (back == code) preferred_text += code;
  }
  // The whole repertoire as one text, through both text conversions.
  EXPECT_EQ(FromUtf8(ToUtf8(preferred_text)), preferred_text);
}

TEST(SjisTables, KnownCharacters) {
  struct Case {
    std::string code;
    char32_t cp;
  } const cases[] = {
      {"\x5C", U'\\'},         {"\x7E", U'~'},      {"A", U'A'},
      {"\xA1", U'\uFF61'},     {"\xB1", U'ｱ'},      {"\xDF", U'\uFF9F'},
      {"\x82\xA0", U'あ'},     {"\x95\x5C", U'表'}, {"\x88\x9F", U'亜'},
      {"\x87\x40", U'①'},      {"\x81\xE6", U'∵'},  {"\x87\x9A", U'∵'},
      {"\x81\x60", U'\uFF5E'}, {"\x82\x61", U'Ｂ'}, {"\xF0\x40", U'\uE000'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UnicodeOf(c.code), c.cp) << Hex(c.code);
  }
  for (int b : {0x80, 0xA0, 0xFD, 0xFE, 0xFF}) {
    EXPECT_EQ(ToUnicode(static_cast<uint8_t>(b)), 0u) << b;
  }
  EXPECT_EQ(ToUnicode(0x85, 0x40), 0u);  // an empty row
  EXPECT_EQ(ToUnicode(0x81, 0x7F), 0u);  // not a trail byte
}

// NEC row 13 and both copies of the IBM extensions share code points; going back must give
// the code CP932 itself writes.
TEST(SjisTables, DuplicatesGoBackToThePreferredCode) {
  struct Case {
    char32_t cp;
    std::string preferred;
    std::string other;
  } const cases[] = {
      {U'∵', "\x81\xE6", "\x87\x9A"},  {U'≒', "\x81\xE0", "\x87\x90"},
      {U'￢', "\x81\xCA", "\xEE\xF9"}, {U'ⅰ', "\xFA\x40", "\xEE\xEF"},
      {U'纊', "\xFA\x5C", "\xED\x40"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UnicodeOf(c.other), c.cp) << Hex(c.other);
    EXPECT_EQ(Hex(FromUnicode(c.cp)), Hex(c.preferred)) << Hex(c.other);
  }
}

TEST(SjisTables, FromUnicodeKeepsAsciiAndRefusesTheRest) {
  EXPECT_EQ(FromUnicode(U'\\'), "\\");
  EXPECT_EQ(FromUnicode(U'~'), "~");
  EXPECT_EQ(FromUnicode(U'\0'), std::string(1, '\0'));
  EXPECT_EQ(FromUnicode(U'\u00A5'), "");  // yen sign: never silently a backslash
  EXPECT_EQ(FromUnicode(U'\U0001F600'), "");
  EXPECT_EQ(FromUnicode(U'\u00E9'), "");
}

TEST(SjisJis, RoundTripsEveryPair) {
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (!IsLead(static_cast<uint8_t>(lead))) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (!IsTrail(static_cast<uint8_t>(trail))) continue;
      const uint16_t jis = ToJis(static_cast<uint8_t>(lead), static_cast<uint8_t>(trail));
      const auto [l, t] = FromJis(jis);
      ASSERT_EQ(l, lead) << std::hex << lead << ' ' << trail;
      ASSERT_EQ(t, trail) << std::hex << lead << ' ' << trail;
    }
  }
}

TEST(SjisJis, KnownCodes) {
  struct Case {
    uint8_t lead, trail;
    uint16_t jis;
  } const cases[] = {
      {0x81, 0x40, 0x2121},  // ideographic space
      {0x82, 0xA0, 0x2422},  // あ
      {0x88, 0x9F, 0x3021},  // 亜
      {0x95, 0x5C, 0x493D},  // 表
      {0x9F, 0xFC, 0x5E7E},  // last code of lead 0x9F
      {0xE0, 0x40, 0x5F21},  // first code after the kana gap
      {0xEA, 0xA4, 0x7426},  // 熙, the last JIS X 0208 kanji
      {0x81, 0x7E, 0x215F},  // trail just below 0x7F
      {0x81, 0x80, 0x2160},  // trail just above 0x7F
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToJis(c.lead, c.trail), c.jis) << std::hex << c.jis;
    EXPECT_EQ(FromJis(c.jis), std::make_pair(c.lead, c.trail)) << std::hex << c.jis;
  }
}

TEST(SjisText, ToUtf8MarksWhatItCannotConvert) {
  struct Case {
    std::string sjis;
    std::string utf8;
  } const cases[] = {
      {"\x95\x5C\x8E\xA6", "表示"},
      {"abc\x82", "abc?"},  // a lead byte at the very end
      {"\x82\xA0\x82", "あ?"},
      {"\x81 x", "? x"},   // a lead byte before a non-trail stands alone
      {"\x85\x5C", "??"},  // an unmapped pair's trail is not a backslash
      {"\x85\x41z", "??z"},
      {"\x80\xA0\xFF", "???"},
      {"\xB1\xDF", "ｱﾟ"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) {
    // An exact-size heap copy, so reading past the end shows up under the sanitizer.
    const std::vector<char> exact(c.sjis.begin(), c.sjis.end());
    EXPECT_EQ(ToUtf8(std::string_view(exact.data(), exact.size())), c.utf8) << Hex(c.sjis);
  }
}

TEST(SjisText, FromUtf8) {
  EXPECT_EQ(FromUtf8("表a\\~ｱ"), std::string("\x95\x5C") + "a\\~\xB1");
  EXPECT_EQ(FromUtf8(""), "");
  // The JIS wave dash that input methods type is CP932's full-width tilde.
  EXPECT_EQ(FromUtf8("〜"), "\x81\x60");
  const char* const refused[] = {
      "😀",                 // no Shift-JIS form
      "ok\xC3",            // cut short
      "\xC0\xAF",          // overlong slash
      "\xED\xA0\x80",      // surrogate
      "\x80",              // stray continuation byte
      "\xF4\x90\x80\x80",  // beyond U+10FFFF
      "\x95\x5C",          // Shift-JIS given as UTF-8
  };
  for (const char* text : refused) {
    EXPECT_EQ(FromUtf8(text), std::nullopt) << text;
  }
}

TEST(SjisText, Utf8CodecAtTheBoundaries) {
  for (char32_t cp :
       {U'\x7F', U'\x80', U'\u07FF', U'\u0800', U'\uFFFF', U'\U00010000', U'\U0010FFFF'}) {
    std::string s = "x";
    AppendUtf8(s, cp);
    size_t pos = 1;
    EXPECT_EQ(DecodeUtf8(s, pos), cp);
    EXPECT_EQ(pos, s.size());
  }
  size_t pos = 0;
  EXPECT_EQ(DecodeUtf8("", pos), std::nullopt);
}

TEST(SjisSj, ConvertsOnceAndKeepsTheResult) {
  const std::string& shown = Sj("表示");
  EXPECT_EQ(shown, "\x95\x5C\x8E\xA6");
  std::string same_content = "表";
  same_content += "示";
  EXPECT_EQ(&Sj(same_content), &shown);
  EXPECT_EQ(&Sj(u8"表示"), &shown);
  for (int i = 0; i < 500; ++i) Sj(std::to_string(i));  // later entries move nothing
  EXPECT_EQ(shown, "\x95\x5C\x8E\xA6");
}

TEST(SjisSjDeathTest, LiteralWithoutShiftJisFormAborts) { EXPECT_DEATH(Sj("mangé"), "Shift-JIS"); }

}  // namespace
}  // namespace text::sjis
