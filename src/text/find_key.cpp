#include "text/find_key.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "text/sjis.h"

namespace text {
namespace {

constexpr char32_t kVoicedMark = 0x309B, kSemiVoicedMark = 0x309C;
// Codes of bytes that are no character: above every code point and apart from the separator.
constexpr char32_t kNoCharacter = 0x110000;

// Full-width forms of the half-width katakana and their punctuation, U+FF61 to U+FF9F.
constexpr char16_t kFullKana[] = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9,
    0x30E3, 0x30E5, 0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB,
    0x30AD, 0x30AF, 0x30B1, 0x30B3, 0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1,
    0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5,
    0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4, 0x30E6, 0x30E8, 0x30E9,
    0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, kVoicedMark, kSemiVoicedMark};
static_assert(sizeof kFullKana / sizeof kFullKana[0] == 0xFF9F - 0xFF61 + 1);

char32_t Fold(char32_t cp) {
  if (cp == 0x3000) return U' ';
  if (cp >= 0xFF01 && cp <= 0xFF5E) cp -= 0xFEE0;  // full-width ASCII
  if (cp >= U'A' && cp <= U'Z') return cp + 0x20;
  if ((cp >= 0x3041 && cp <= 0x3096) || cp == 0x309D || cp == 0x309E) return cp + 0x60;  // hiragana
  if (cp >= 0xFF61 && cp <= 0xFF9F) return kFullKana[cp - 0xFF61];
  return cp;
}

// The kana with the voiced mark joined, or 0 when it has no such form.
char32_t Voiced(char32_t kana) {
  if (kana == 0x30A6) return 0x30F4;  // ウ ヴ
  if (kana == 0x30FD) return 0x30FE;  // ヽ ヾ
  // カ to チ stand on odd codes, ツ テ ト on even ones, each followed by its voiced form.
  if (kana >= 0x30AB && kana <= 0x30C1 && kana % 2 == 1) return kana + 1;
  if (kana == 0x30C4 || kana == 0x30C6 || kana == 0x30C8) return kana + 1;
  // ハ ヒ フ ヘ ホ, each followed by its voiced and its semi-voiced form.
  if (kana >= 0x30CF && kana <= 0x30DB && (kana - 0x30CF) % 3 == 0) return kana + 1;
  return 0;
}

char32_t SemiVoiced(char32_t kana) {
  if (kana >= 0x30CF && kana <= 0x30DB && (kana - 0x30CF) % 3 == 0) return kana + 2;
  return 0;
}

// The folded code of every one-byte character and every lead and trail pair, made once: the
// find folds each text of every dish, and a lookup is all a character then costs. Every
// double-byte character has a code point below 0x10000, so the pairs' table is 16-bit (0 for
// a pair that is no character) and small enough to stay in the cache.
struct FoldTables {
  std::array<char32_t, 256> single{};
  std::vector<char16_t> pair = std::vector<char16_t>(static_cast<size_t>(sjis::kLeadCount) * 256);

  FoldTables() {
    for (int b = 0; b < 256; ++b) {
      const char32_t cp = sjis::ToUnicode(static_cast<uint8_t>(b));
      single[static_cast<size_t>(b)] = cp != 0 || b == 0 ? Fold(cp) : kNoCharacter + static_cast<char32_t>(b);
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      if (!sjis::IsLead(static_cast<uint8_t>(lead))) continue;
      for (int trail = 0; trail < 256; ++trail) {
        const char32_t cp = sjis::ToUnicode(static_cast<uint8_t>(lead), static_cast<uint8_t>(trail));
        const char32_t folded = cp != 0 ? Fold(cp) : 0;
        pair[static_cast<size_t>(sjis::LeadIndex(static_cast<uint8_t>(lead)) * 256 + trail)] =
            folded < 0x10000 ? static_cast<char16_t>(folded) : 0;
      }
    }
  }

  char32_t Pair(uint8_t lead, uint8_t trail) const {
    const char16_t c = pair[static_cast<size_t>(sjis::LeadIndex(lead) * 256 + trail)];
    return c != 0 ? c : kNoCharacter + (static_cast<char32_t>(lead) << 8 | trail);
  }
};

const FoldTables& Tables() {
  static const FoldTables tables;
  return tables;
}

}  // namespace

namespace {

// Gives emit the code of each character of a text as the key folds it, a ﾞ or ﾟ joined to the
// kana before it; with trim, blanks before the text are left out (those after it are the
// caller's). A code goes out once the character after it is known not to join it. emit
// returns false to stop.
template <typename Emit>
void ForEachCode(std::string_view sjis, bool trim, Emit&& emit) {
  const FoldTables& t = Tables();
  char32_t held = 0;
  bool holding = false;
  for (size_t i = 0; i < sjis.size();) {
    const uint8_t b = static_cast<uint8_t>(sjis[i]);
    char32_t c;
    if (b < 0x80) {
      c = t.single[b];
      ++i;
    } else if (sjis::IsLead(b) && i + 1 < sjis.size() && sjis::IsTrail(static_cast<uint8_t>(sjis[i + 1]))) {
      c = t.Pair(b, static_cast<uint8_t>(sjis[i + 1]));
      i += 2;
    } else {
      // A lead byte without its trail is shown as a blank, so it is found as one.
      c = sjis::IsLead(b) ? U' ' : t.single[b];
      ++i;
    }
    if (trim && c == U' ' && !holding) continue;  // a blank before the text
    if ((c == kVoicedMark || c == kSemiVoicedMark) && holding) {
      const char32_t joined = c == kVoicedMark ? Voiced(held) : SemiVoiced(held);
      if (joined != 0) {
        held = joined;
        continue;
      }
    }
    if (holding && !emit(held)) return;
    held = c;
    holding = true;
  }
  if (holding) emit(held);
}

// The key of a text, or with trim false the codes of all its characters, blanks at either end
// too (a piece of a text's reading).
void AppendCodes(std::u32string& out, std::string_view sjis, bool trim) {
  // Fields come padded with blanks: the padding is dropped before any of it is folded (0x20
  // is never a trail byte).
  while (trim && !sjis.empty() && sjis.back() == ' ') sjis.remove_suffix(1);
  // Written through a pointer into room for one code a byte, the most a text can need.
  const size_t start = out.size();
  out.resize(start + sjis.size());
  char32_t* const first = out.data() + start;
  char32_t* w = first;
  ForEachCode(sjis, trim, [&w](char32_t c) {
    *w++ = c;
    return true;
  });
  while (trim && w != first && w[-1] == U' ') --w;  // a full-width one after it
  out.resize(static_cast<size_t>(w - out.data()));
}

}  // namespace

void AppendFindKey(std::u32string& out, std::string_view sjis) { AppendCodes(out, sjis, true); }

void AppendFolded(std::u32string& out, std::string_view sjis) { AppendCodes(out, sjis, false); }

LetterKey::LetterKey(std::u32string_view key) : bits_(key), pair_(static_cast<size_t>(sjis::kLeadCount) * 256) {
  const FoldTables& t = Tables();
  masks_.push_back(bits_.Of(kNoCharacter));  // none of the key's positions
  auto index_of = [this](char32_t c) {
    const uint64_t m = bits_.Of(c);
    const auto at = std::find(masks_.begin(), masks_.end(), m);
    if (at != masks_.end()) return static_cast<uint8_t>(at - masks_.begin());
    masks_.push_back(m);
    return static_cast<uint8_t>(masks_.size() - 1);
  };
  for (int b = 0; b < 256; ++b) single_[static_cast<size_t>(b)] = index_of(t.single[static_cast<size_t>(b)]);
  lone_lead_ = index_of(U' ');
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (!sjis::IsLead(static_cast<uint8_t>(lead))) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail)
      if (sjis::IsTrail(static_cast<uint8_t>(trail)))
        pair_[static_cast<size_t>(sjis::LeadIndex(static_cast<uint8_t>(lead)) * 256 + trail)] =
            index_of(t.Pair(static_cast<uint8_t>(lead), static_cast<uint8_t>(trail)));
  }
}

bool LetterKey::HeldBy(std::string_view sjis) const {
  const FoldTables& t = Tables();
  const uint64_t found = bits_.found();
  // The key has no blank at either end, so blanks at the text's ends need no trimming: they
  // cannot be part of what it finds. A ﾞ or ﾟ that joins the kana before it takes that kana's
  // step back and makes it again as the joined kana; so a state is only looked at once the
  // character after it is known not to be such a mark.
  uint64_t state = 0, before = 0;
  size_t last = 0;       // where the character stepped over last begins
  bool joined = false;   // it was joined from a kana and a mark: no mark joins it again
  const uint8_t* const p = reinterpret_cast<const uint8_t*>(sjis.data());
  for (size_t i = 0; i < sjis.size();) {
    const uint8_t b = p[i];
    uint8_t index;
    size_t n = 1;
    if (b < 0x80) {
      index = single_[b];
    } else if (sjis::IsLead(b) && i + 1 < sjis.size() && sjis::IsTrail(p[i + 1])) {
      index = pair_[static_cast<size_t>(sjis::LeadIndex(b) * 256 + p[i + 1])];
      n = 2;
    } else {
      index = sjis::IsLead(b) ? lone_lead_ : single_[b];
    }
    const bool voiced = b == 0xDE || (b == 0x81 && n == 2 && p[i + 1] == 0x4A);
    const bool semi = b == 0xDF || (b == 0x81 && n == 2 && p[i + 1] == 0x4B);
    if ((voiced || semi) && i > 0 && !joined) {
      const char32_t kana = i - last == 1 ? t.single[p[last]] : t.Pair(p[last], p[last + 1]);
      const char32_t with_mark = voiced ? Voiced(kana) : SemiVoiced(kana);
      if (with_mark != 0) {
        state = bits_.Step(before, with_mark);
        joined = true;
        i += n;
        continue;
      }
    }
    if ((state & found) != 0) return true;
    joined = false;
    before = state;
    state = ((state << 1) | 1) & masks_[index];
    last = i;
    i += n;
  }
  return (state & found) != 0;
}

namespace {

// The kana a voiced or semi-voiced kana is joined from, 0 for any other code.
char32_t JoinedFrom(char32_t c) {
  if (c == 0x30F4) return 0x30A6;
  if (Voiced(c - 1) == c) return c - 1;
  if (SemiVoiced(c - 2) == c) return c - 2;
  return 0;
}

}  // namespace

FindFilter::FindFilter(std::u32string_view key) {
  // Blanks and the marks have forms that fold away (a lone lead byte, a mark joined), so they
  // are not looked for; a joined kana may stand as its kana and a mark, so the kana's forms
  // are its forms too.
  const FoldTables& t = Tables();
  std::vector<std::pair<size_t, std::vector<std::string>>> codes;  // cost, forms
  std::u32string done;
  for (const char32_t c : key) {
    if (c == U' ' || c == kVoicedMark || c == kSemiVoicedMark || done.find(c) != std::u32string::npos) continue;
    done += c;
    const char32_t base = JoinedFrom(c);
    auto is_form = [&](char32_t folded) { return folded == c || (base != 0 && folded == base); };
    std::vector<std::string> forms;
    // A one-byte form costs more: it is also met as a trail byte, and then looked at again.
    size_t cost = 0;
    for (int b = 0; b < 256; ++b)
      if (!sjis::IsLead(static_cast<uint8_t>(b)) && is_form(t.single[static_cast<size_t>(b)]))
        forms.emplace_back(1, static_cast<char>(b)), cost += 2;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      if (!sjis::IsLead(static_cast<uint8_t>(lead))) continue;
      for (int trail = 0x40; trail <= 0xFC; ++trail)
        if (sjis::IsTrail(static_cast<uint8_t>(trail)) && is_form(t.Pair(static_cast<uint8_t>(lead), static_cast<uint8_t>(trail))))
          forms.push_back({static_cast<char>(lead), static_cast<char>(trail)}), ++cost;
    }
    codes.emplace_back(cost, std::move(forms));
  }
  // The cheapest first; a few are enough to turn away nearly every text that lacks the key.
  std::stable_sort(codes.begin(), codes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  constexpr size_t kLookedFor = 4;
  for (size_t i = 0; i < codes.size() && i < kLookedFor; ++i) codes_.push_back(std::move(codes[i].second));
}

bool FindFilter::MayHold(std::string_view sjis) const {
  const char* const data = sjis.data();
  // The bytes found at `at` start a character unless an odd run of bytes that may lead stands
  // before them: the last of that run then takes the first byte found as its trail.
  auto starts_character = [&](size_t at) {
    size_t run = 0;
    while (run < at && sjis::IsLead(static_cast<uint8_t>(data[at - run - 1]))) ++run;
    return run % 2 == 0;
  };
  auto holds_one = [&](const std::vector<std::string>& forms) {
    for (const std::string& f : forms)
      for (size_t at = sjis.find(f); at != std::string_view::npos; at = sjis.find(f, at + 1))
        if (starts_character(at)) return true;
    return false;
  };
  // A text that holds the key holds each of its characters.
  return std::all_of(codes_.begin(), codes_.end(), holds_one);
}

std::u32string FindKey(std::string_view sjis) {
  std::u32string out;
  out.reserve(sjis.size());
  AppendFindKey(out, sjis);
  return out;
}

}  // namespace text
