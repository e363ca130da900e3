// Shift-JIS (CP932) byte tests, JIS codes of screen cells, and conversion to and from Unicode.
// The tables are built once from glibc iconv's "CP932" and never change afterwards.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace text::sjis {

// Lead byte of a double-byte character: 0x81-0x9F or 0xE0-0xFC.
constexpr bool IsLead(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
// A byte that may follow a lead byte: 0x40-0x7E or 0x80-0xFC. Note 0x5C (backslash) is one.
constexpr bool IsTrail(uint8_t b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }
// The lead bytes in a row, for tables of the double-byte characters: 0x81-0x9F, then 0xE0-0xFC.
constexpr int kLeadCount = (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1);
constexpr int LeadIndex(uint8_t lead) { return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + (0x9F - 0x81 + 1); }
// Half-width katakana and its punctuation: 0xA1-0xDF, one byte, one column.
constexpr bool IsKana(uint8_t b) { return b >= 0xA1 && b <= 0xDF; }

// Lead-byte test on the first byte of a text; false for the empty text.
inline bool StartsWithLead(std::string_view s) { return !s.empty() && IsLead(static_cast<uint8_t>(s[0])); }

// Bytes taken by the character that starts at s[pos]: 2 for a lead byte followed by a trail
// byte, otherwise 1 (a lone lead byte at the end, or before a non-trail byte, counts as one).
// Walk texts from their start with this; a byte in the middle may be a trail byte that also
// passes IsLead.
inline size_t CharLength(std::string_view s, size_t pos) {
  if (pos + 1 < s.size() && IsLead(static_cast<uint8_t>(s[pos])) && IsTrail(static_cast<uint8_t>(s[pos + 1])))
    return 2;
  return 1;
}

// JIS code (first byte << 8 | second byte) of a double-byte character. Pure arithmetic,
// defined for every lead/trail pair.
uint16_t ToJis(uint8_t lead, uint8_t trail);
// The inverse of ToJis: the lead and trail bytes.
std::pair<uint8_t, uint8_t> FromJis(uint16_t jis);

// Unicode of one character: a single byte, or a lead/trail pair. 0 when CP932 has none.
char32_t ToUnicode(uint8_t single);
char32_t ToUnicode(uint8_t lead, uint8_t trail);
// Shift-JIS bytes (one or two) for a code point; empty when CP932 has none.
std::string FromUnicode(char32_t cp);
// The same appended to out, for conversions of whole files; false (out unchanged) for none.
bool AppendFromUnicode(std::string& out, char32_t cp);

// Whole texts. ToUtf8 shows an unconvertible byte as '?'; FromUtf8 fails on any character
// (or malformed UTF-8) that has no Shift-JIS form.
std::string ToUtf8(std::string_view sjis);
std::optional<std::string> FromUtf8(std::string_view utf8);

// The program's own texts are written as UTF-8 literals; this gives their Shift-JIS bytes,
// converted once and cached. Every character of a literal must exist in CP932.
const std::string& Sj(std::string_view utf8_literal);
// The same for u8"..." literals, which are char8_t in C++20.
const std::string& Sj(std::u8string_view utf8_literal);

// Appends the UTF-8 encoding of a code point.
void AppendUtf8(std::string& out, char32_t cp);
// Decodes one UTF-8 character at s[pos]; advances pos. Returns nullopt on malformed input.
// Inline: an import of a spreadsheet's file decodes every character of it twice.
inline std::optional<char32_t> DecodeUtf8(std::string_view s, size_t& pos) {
  if (pos >= s.size()) return std::nullopt;
  const uint8_t b0 = static_cast<uint8_t>(s[pos]);
  int extra;
  char32_t cp;
  char32_t min;
  if (b0 < 0x80) {
    ++pos;
    return b0;
  } else if (b0 >= 0xC2 && b0 <= 0xDF) {
    extra = 1, cp = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    extra = 2, cp = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    extra = 3, cp = b0 & 0x07, min = 0x10000;
  } else {
    return std::nullopt;  // a stray continuation byte, or a lead that can only be overlong
  }
  if (s.size() - pos <= static_cast<size_t>(extra)) return std::nullopt;
  for (int k = 1; k <= extra; ++k) {
    const uint8_t b = static_cast<uint8_t>(s[pos + k]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    cp = cp << 6 | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  pos += extra + 1;
  return cp;
}

}  // namespace text::sjis
