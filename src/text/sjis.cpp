#include "text/sjis.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace text::sjis {
namespace {

// Owns one iconv descriptor; conversions here are one character at a time and stateless.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      std::fprintf(stderr, "bansan: iconv cannot convert %s to %s\n", from, to);
      std::abort();
    }
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // The output bytes when all of the input converted, otherwise nothing.
  std::string Convert(std::string_view in) {
    char out[16];
    char* in_ptr = const_cast<char*>(in.data());
    size_t in_len = in.size();
    char* out_ptr = out;
    size_t out_left = sizeof out;
    size_t r = iconv(cd_, &in_ptr, &in_len, &out_ptr, &out_left);
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    if (r == static_cast<size_t>(-1) || in_len != 0) return {};
    return std::string(out, sizeof out - out_left);
  }

 private:
  iconv_t cd_;
};

char32_t FromUtf32le(const std::string& bytes) {
  if (bytes.size() != 4) return 0;
  return static_cast<char32_t>(static_cast<uint8_t>(bytes[0])) |
         static_cast<char32_t>(static_cast<uint8_t>(bytes[1])) << 8 |
         static_cast<char32_t>(static_cast<uint8_t>(bytes[2])) << 16 |
         static_cast<char32_t>(static_cast<uint8_t>(bytes[3])) << 24;
}

std::string ToUtf32le(char32_t cp) {
  return {static_cast<char>(cp & 0xFF), static_cast<char>(cp >> 8 & 0xFF),
          static_cast<char>(cp >> 16 & 0xFF), static_cast<char>(cp >> 24)};
}

// Code points that other Japanese encodings (and input methods) use where CP932 has a
// look-alike: iconv's CP932 accepts them one way, so typed text with them still converts.
// Yen and overline are left out on purpose: iconv would turn them into backslash and tilde.
constexpr char32_t kOneWay[] = {0x00A2, 0x00A3, 0x00AC, 0x2014, 0x2016, 0x2212, 0x301C};

struct Tables {
  std::array<char32_t, 256> single{};
  // Every double-byte character lies in the BMP: 16 bits each, a row of 256 per lead byte.
  std::vector<char16_t> pair = std::vector<char16_t>(static_cast<size_t>(kLeadCount) * 256);
  // The code of a code point (all of CP932 lies in the BMP): one byte (0x80-0xFF) or
  // lead << 8 | trail, 0 for none. ASCII is never looked up here. A row of 256 codes for each
  // block of 256 code points that holds a character; the blocks without one (most of the BMP)
  // share row 0, all none.
  std::array<uint16_t, 256> reverse_row{};
  std::vector<uint16_t> reverse_rows;

  char32_t Forward(uint16_t code) const {
    if (code < 0x100) return single[code];
    const uint8_t lead = static_cast<uint8_t>(code >> 8);
    return IsLead(lead) ? Pair(lead, static_cast<uint8_t>(code & 0xFF)) : 0;
  }
  // lead passes IsLead.
  char32_t Pair(uint8_t lead, uint8_t trail) const {
    return pair[static_cast<size_t>(LeadIndex(lead)) * 256 + trail];
  }

  uint16_t Lookup(char32_t cp) const {
    if (cp >= 0x10000) return 0;
    return reverse_rows[static_cast<size_t>(reverse_row[cp >> 8]) * 256 + (cp & 0xFF)];
  }

  Tables() {
    Converter to_unicode("UTF-32LE", "CP932");
    Converter to_cp932("CP932", "UTF-32LE");

    // ASCII is fixed here rather than taken from iconv: 0x5C must stay backslash and 0x7E
    // tilde, whatever a yen-sign reading of Shift-JIS would say.
    for (int b = 0; b < 0x80; ++b) single[b] = static_cast<char32_t>(b);
    for (int b = 0x80; b < 0x100; ++b) {
      if (IsLead(static_cast<uint8_t>(b))) continue;
      single[b] = FromUtf32le(to_unicode.Convert(std::string(1, static_cast<char>(b))));
    }
    for (int b = 0xA1; b <= 0xDF; ++b) single[b] = static_cast<char32_t>(0xFF61 + (b - 0xA1));

    // Every code point's code while the table is made, then kept as rows.
    std::vector<uint16_t> reverse(0x10000);
    std::vector<char32_t> found;  // each code point once, with its first code as a fallback
    auto add = [&](char32_t cp, uint16_t code) {
      if (cp < 0x80 || cp >= reverse.size() || reverse[cp] != 0) return;
      reverse[cp] = code;
      found.push_back(cp);
    };
    for (int b = 0x80; b < 0x100; ++b) add(single[b], static_cast<uint16_t>(b));
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      if (!IsLead(static_cast<uint8_t>(lead))) continue;
      for (int trail = 0x40; trail <= 0xFC; ++trail) {
        if (!IsTrail(static_cast<uint8_t>(trail))) continue;
        const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        const char32_t cp = FromUtf32le(to_unicode.Convert(std::string_view(bytes, 2)));
        if (cp == 0) continue;
        const uint16_t code = static_cast<uint16_t>(lead << 8 | trail);
        if (cp >= 0x10000) continue;
        pair[static_cast<size_t>(LeadIndex(static_cast<uint8_t>(lead))) * 256 + static_cast<size_t>(trail)] =
            static_cast<char16_t>(cp);
        add(cp, code);
      }
    }

    // A code point reached from several codes (NEC row 13 and the IBM extensions share
    // many) goes back to the code iconv's own Unicode -> CP932 direction prefers.
    for (char32_t cp : found) {
      const uint16_t asked = ParseCode(to_cp932.Convert(ToUtf32le(cp)));
      if (asked >= 0x80 && Forward(asked) == cp) reverse[cp] = asked;
    }
    for (char32_t cp : kOneWay) {
      if (reverse[cp] != 0) continue;
      const uint16_t code = ParseCode(to_cp932.Convert(ToUtf32le(cp)));
      if (code >= 0x80) reverse[cp] = code;
    }

    auto block_start = [&](size_t block) { return reverse.begin() + static_cast<std::ptrdiff_t>(block * 256); };
    std::array<bool, 256> used{};
    size_t rows = 1;
    for (size_t block = 0; block < 256; ++block) {
      used[block] = std::any_of(block_start(block), block_start(block) + 256, [](uint16_t code) { return code != 0; });
      rows += used[block] ? 1 : 0;
    }
    reverse_rows.reserve(rows * 256);
    reverse_rows.assign(256, 0);
    for (size_t block = 0; block < 256; ++block) {
      if (!used[block]) continue;
      reverse_row[block] = static_cast<uint16_t>(reverse_rows.size() / 256);
      reverse_rows.insert(reverse_rows.end(), block_start(block), block_start(block) + 256);
    }
  }

  static uint16_t ParseCode(const std::string& bytes) {
    if (bytes.size() == 1) return static_cast<uint8_t>(bytes[0]);
    if (bytes.size() == 2) {
      return static_cast<uint16_t>(static_cast<uint8_t>(bytes[0]) << 8 |
                                   static_cast<uint8_t>(bytes[1]));
    }
    return 0;
  }
};

const Tables& GetTables() {
  static const Tables tables;
  return tables;
}

}  // namespace

uint16_t ToJis(uint8_t lead, uint8_t trail) {
  const int base = lead <= 0x9F ? 0x70 : 0xB0;
  int first = (lead - base) * 2;
  int second;
  if (trail < 0x9F) {
    first -= 1;
    second = trail - 0x1F - (trail > 0x7F ? 1 : 0);
  } else {
    second = trail - 0x7E;
  }
  return static_cast<uint16_t>((first & 0xFF) << 8 | (second & 0xFF));
}

std::pair<uint8_t, uint8_t> FromJis(uint16_t jis) {
  const int first = jis >> 8;
  const int second = jis & 0xFF;
  const int lead = ((first + 1) >> 1) + (first <= 0x5E ? 0x70 : 0xB0);
  int trail;
  if (first & 1) {
    trail = second + 0x1F;
    if (trail >= 0x7F) ++trail;
  } else {
    trail = second + 0x7E;
  }
  return {static_cast<uint8_t>(lead), static_cast<uint8_t>(trail)};
}

char32_t ToUnicode(uint8_t single) { return GetTables().single[single]; }

char32_t ToUnicode(uint8_t lead, uint8_t trail) {
  if (!IsLead(lead) || !IsTrail(trail)) return 0;
  return GetTables().Pair(lead, trail);
}

std::string FromUnicode(char32_t cp) {
  if (cp < 0x80) return std::string(1, static_cast<char>(cp));
  const uint16_t code = GetTables().Lookup(cp);
  if (code == 0) return {};
  if (code < 0x100) return std::string(1, static_cast<char>(code));
  return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

bool AppendFromUnicode(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
    return true;
  }
  const uint16_t code = GetTables().Lookup(cp);
  if (code == 0) return false;
  if (code >= 0x100) out += static_cast<char>(code >> 8);
  out += static_cast<char>(code & 0xFF);
  return true;
}

std::string ToUtf8(std::string_view sjis) {
  std::string out;
  out.reserve(sjis.size() * 3 / 2);
  for (size_t i = 0; i < sjis.size(); ++i) {
    const uint8_t b = static_cast<uint8_t>(sjis[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      continue;
    }
    // A lead byte owns the byte after it only when that one can be a trail; an unmapped
    // pair becomes two '?', so its trail never shows up as an ASCII letter or backslash.
    if (CharLength(sjis, i) == 2) {
      const char32_t cp = ToUnicode(b, static_cast<uint8_t>(sjis[i + 1]));
      ++i;
      if (cp != 0) {
        AppendUtf8(out, cp);
      } else {
        out += "??";
      }
      continue;
    }
    const char32_t cp = ToUnicode(b);
    if (cp != 0) {
      AppendUtf8(out, cp);
    } else {
      out += '?';
    }
  }
  return out;
}

std::optional<std::string> FromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    const std::optional<char32_t> cp = DecodeUtf8(utf8, pos);
    if (!cp) return std::nullopt;
    const std::string bytes = FromUnicode(*cp);
    if (bytes.empty()) return std::nullopt;
    out += bytes;
  }
  return out;
}

const std::string& Sj(std::string_view utf8_literal) {
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  static std::mutex mutex;
  // Node-based, so references handed out survive later insertions.
  static std::unordered_map<std::string, std::string, Hash, std::equal_to<>> cache;

  std::lock_guard<std::mutex> lock(mutex);
  if (auto it = cache.find(utf8_literal); it != cache.end()) return it->second;
  std::optional<std::string> converted = FromUtf8(utf8_literal);
  if (!converted) {
    std::fprintf(stderr,
                 "bansan: program text has a character without a Shift-JIS form: \"%.*s\"\n",
                 static_cast<int>(utf8_literal.size()), utf8_literal.data());
    std::abort();
  }
  return cache.emplace(std::string(utf8_literal), std::move(*converted)).first->second;
}

const std::string& Sj(std::u8string_view utf8_literal) {
  return Sj(
      std::string_view(reinterpret_cast<const char*>(utf8_literal.data()), utf8_literal.size()));
}

void AppendUtf8(std::string& out, char32_t cp) {
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | cp >> 18);
    out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace text::sjis
