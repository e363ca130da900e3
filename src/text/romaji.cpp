#include "text/romaji.h"

#include <algorithm>
#include <array>
#include <string>

#include "text/sjis.h"

namespace text {

namespace {

// Syllables and their spellings, Hepburn first, then kunrei and what input methods take.
struct Spelling {
  const char8_t* kana;
  const char* latin;  // the spellings, separated by blanks
};
constexpr Spelling kSyllables[] = {
    {u8"ア", "a"},         {u8"イ", "i"},         {u8"ウ", "u"},         {u8"エ", "e"},         {u8"オ", "o"},
    {u8"カ", "ka"},        {u8"キ", "ki"},        {u8"ク", "ku"},        {u8"ケ", "ke"},        {u8"コ", "ko"},
    {u8"サ", "sa"},        {u8"シ", "shi si"},    {u8"ス", "su"},        {u8"セ", "se"},        {u8"ソ", "so"},
    {u8"タ", "ta"},        {u8"チ", "chi ti"},    {u8"ツ", "tsu tu"},    {u8"テ", "te"},        {u8"ト", "to"},
    {u8"ナ", "na"},        {u8"ニ", "ni"},        {u8"ヌ", "nu"},        {u8"ネ", "ne"},        {u8"ノ", "no"},
    {u8"ハ", "ha"},        {u8"ヒ", "hi"},        {u8"フ", "fu hu"},     {u8"ヘ", "he"},        {u8"ホ", "ho"},
    {u8"マ", "ma"},        {u8"ミ", "mi"},        {u8"ム", "mu"},        {u8"メ", "me"},        {u8"モ", "mo"},
    {u8"ヤ", "ya"},        {u8"ユ", "yu"},        {u8"ヨ", "yo"},
    {u8"ラ", "ra"},        {u8"リ", "ri"},        {u8"ル", "ru"},        {u8"レ", "re"},        {u8"ロ", "ro"},
    {u8"ワ", "wa"},        {u8"ヰ", "wi i"},      {u8"ヱ", "we e"},      {u8"ヲ", "wo o"},
    {u8"ガ", "ga"},        {u8"ギ", "gi"},        {u8"グ", "gu"},        {u8"ゲ", "ge"},        {u8"ゴ", "go"},
    {u8"ザ", "za"},        {u8"ジ", "ji zi"},     {u8"ズ", "zu"},        {u8"ゼ", "ze"},        {u8"ゾ", "zo"},
    {u8"ダ", "da"},        {u8"ヂ", "di ji zi"},  {u8"ヅ", "du zu"},     {u8"デ", "de"},        {u8"ド", "do"},
    {u8"バ", "ba"},        {u8"ビ", "bi"},        {u8"ブ", "bu"},        {u8"ベ", "be"},        {u8"ボ", "bo"},
    {u8"パ", "pa"},        {u8"ピ", "pi"},        {u8"プ", "pu"},        {u8"ペ", "pe"},        {u8"ポ", "po"},
    {u8"ヴ", "vu"},        {u8"ヷ", "va"},        {u8"ヸ", "vi"},        {u8"ヹ", "ve"},        {u8"ヺ", "vo"},
    // With a small kana.
    {u8"キャ", "kya"},     {u8"キュ", "kyu"},     {u8"キョ", "kyo"},     {u8"キェ", "kye"},
    {u8"ギャ", "gya"},     {u8"ギュ", "gyu"},     {u8"ギョ", "gyo"},
    {u8"シャ", "sha sya"}, {u8"シュ", "shu syu"}, {u8"ショ", "sho syo"}, {u8"シェ", "she sye"},
    {u8"ジャ", "ja zya jya"}, {u8"ジュ", "ju zyu jyu"}, {u8"ジョ", "jo zyo jyo"}, {u8"ジェ", "je zye jye"},
    {u8"チャ", "cha tya cya"}, {u8"チュ", "chu tyu cyu"}, {u8"チョ", "cho tyo cyo"}, {u8"チェ", "che tye cye"},
    {u8"ヂャ", "dya ja zya"}, {u8"ヂュ", "dyu ju zyu"}, {u8"ヂョ", "dyo jo zyo"},
    {u8"ニャ", "nya"},     {u8"ニュ", "nyu"},     {u8"ニョ", "nyo"},
    {u8"ヒャ", "hya"},     {u8"ヒュ", "hyu"},     {u8"ヒョ", "hyo"},
    {u8"ビャ", "bya"},     {u8"ビュ", "byu"},     {u8"ビョ", "byo"},
    {u8"ピャ", "pya"},     {u8"ピュ", "pyu"},     {u8"ピョ", "pyo"},
    {u8"ミャ", "mya"},     {u8"ミュ", "myu"},     {u8"ミョ", "myo"},
    {u8"リャ", "rya"},     {u8"リュ", "ryu"},     {u8"リョ", "ryo"},
    {u8"ファ", "fa"},      {u8"フィ", "fi"},      {u8"フェ", "fe"},      {u8"フォ", "fo"},      {u8"フュ", "fyu"},
    {u8"ティ", "ti thi"},  {u8"テュ", "tyu thu"}, {u8"ディ", "di dhi"},  {u8"デュ", "dyu dhu"},
    {u8"トゥ", "tu twu"},  {u8"ドゥ", "du dwu"},
    {u8"ウィ", "wi"},      {u8"ウェ", "we"},      {u8"ウォ", "wo"},      {u8"イェ", "ye"},
    {u8"ヴァ", "va"},      {u8"ヴィ", "vi"},      {u8"ヴェ", "ve"},      {u8"ヴォ", "vo"},      {u8"ヴュ", "vyu"},
    {u8"ツァ", "tsa"},     {u8"ツィ", "tsi"},     {u8"ツェ", "tse"},     {u8"ツォ", "tso"},
    {u8"クァ", "kwa qa"},  {u8"グァ", "gwa"},     {u8"スィ", "si"},      {u8"ズィ", "zi"},
};
// Kana that stand alone, spelled as an input method takes them.
constexpr Spelling kAlone[] = {
    {u8"ァ", "xa la"},   {u8"ィ", "xi li"},   {u8"ゥ", "xu lu"},   {u8"ェ", "xe le"},   {u8"ォ", "xo lo"},
    {u8"ャ", "xya lya"}, {u8"ュ", "xyu lyu"}, {u8"ョ", "xyo lyo"}, {u8"ヮ", "xwa lwa"}, {u8"ヵ", "xka ka"},
    {u8"ヶ", "xke ke ka"}, {u8"ッ", "xtu ltu xtsu ltsu"}, {u8"ン", "n nn"},
};
constexpr char32_t kSmallTsu = 0x30C3, kN = 0x30F3, kLong = 0x30FC, kU = 0x30A6, kO = 0x30AA;

bool IsVowel(char c) { return c == 'a' || c == 'i' || c == 'u' || c == 'e' || c == 'o'; }

std::u32string Codes(const char8_t* utf8) {
  const std::string_view s(reinterpret_cast<const char*>(utf8));
  std::u32string out;
  for (size_t at = 0; at < s.size();) out += sjis::DecodeUtf8(s, at).value_or(0);
  return out;
}

std::vector<std::string> Words(const char* latin) {
  std::vector<std::string> out;
  for (std::string_view s(latin); !s.empty();) {
    const size_t blank = s.find(' ');
    out.emplace_back(s.substr(0, blank));
    s.remove_prefix(blank == std::string_view::npos ? s.size() : blank + 1);
  }
  return out;
}

struct Unit {
  std::u32string kana;
  std::vector<std::string> spellings;
};

// Every unit, and a trie over their kana for finding the units that start at a point of a
// reading. Unit 0 is spelled as nothing: an alternative left empty.
struct Units {
  std::vector<Unit> units;
  struct Node {
    std::vector<std::pair<char32_t, uint32_t>> next;
    int32_t unit = -1;
  };
  std::vector<Node> trie = std::vector<Node>(1);
  std::array<uint32_t, 0x60> root{};  // the trie's first step for U+30A0 to U+30FF, 0 for none
  std::array<uint64_t, 0x60> bits{};  // RomajiBits of U+30A0 to U+30FF

  // The trie node after node at and code c; 0 (the root, never a child) for none.
  uint32_t Child(uint32_t at, char32_t c) const {
    if (at == 0) return c >= 0x30A0 && c <= 0x30FF ? root[c - 0x30A0] : 0;
    for (const auto& [code, node] : trie[at].next)
      if (code == c) return node;
    return 0;
  }

  void Add(std::u32string kana, std::vector<std::string> spellings) {
    uint32_t at = 0;
    for (const char32_t c : kana) {
      auto& next = trie[at].next;
      auto found = std::find_if(next.begin(), next.end(), [c](const auto& n) { return n.first == c; });
      if (found == next.end()) {
        trie.emplace_back();
        found = trie[at].next.insert(trie[at].next.end(), {c, static_cast<uint32_t>(trie.size() - 1)});
      }
      at = found->second;
    }
    if (trie[at].unit >= 0) {
      // The same kana by two rules (ヂャ and ジャ spell alike): one unit with both.
      auto& have = units[static_cast<size_t>(trie[at].unit)].spellings;
      for (auto& s : spellings)
        if (std::find(have.begin(), have.end(), s) == have.end()) have.push_back(std::move(s));
      return;
    }
    trie[at].unit = static_cast<int32_t>(units.size());
    units.push_back({std::move(kana), std::move(spellings)});
  }

  Units() {
    units.push_back({U"", {""}});
    std::vector<Unit> syllables;
    for (const Spelling& s : kSyllables) syllables.push_back({Codes(s.kana), Words(s.latin)});
    // A syllable with the small っ before it: its consonant doubled (matcha as tch or cch).
    std::vector<Unit> doubled;
    for (const Unit& u : syllables) {
      Unit d{kSmallTsu + u.kana, {}};
      for (const std::string& s : u.spellings) {
        if (IsVowel(s[0])) continue;
        d.spellings.push_back(s.substr(0, 1) + s);
        if (s.starts_with("ch")) d.spellings.push_back("t" + s);
      }
      if (!d.spellings.empty()) doubled.push_back(std::move(d));
    }
    syllables.insert(syllables.end(), doubled.begin(), doubled.end());
    for (const Unit& u : syllables) {
      Add(u.kana, u.spellings);
      // Long vowels: ー as the vowel doubled (its other spellings, "-" and nothing, are its
      // own); おう as oo or o, うう as u, おお as o (ou, uu and oo are the kana one by one).
      const char vowel = u.spellings[0].back();
      std::vector<std::string> doubled_vowel, left_out, with_o;
      for (const std::string& s : u.spellings) {
        doubled_vowel.push_back(s + vowel);
        left_out.push_back(s);
        with_o.push_back(s + "o");
      }
      Add(u.kana + kLong, doubled_vowel);
      if (vowel == 'o') {
        std::vector<std::string> ou = with_o;
        ou.insert(ou.end(), left_out.begin(), left_out.end());
        Add(u.kana + kU, ou);
        Add(u.kana + kO, left_out);
      } else if (vowel == 'u') {
        Add(u.kana + kU, left_out);
      }
      // ん before b, m and p as m (tempura, shimbun).
      if (u.kana[0] != kSmallTsu && (u.spellings[0][0] == 'b' || u.spellings[0][0] == 'm' || u.spellings[0][0] == 'p')) {
        std::vector<std::string> m;
        for (const std::string& s : u.spellings) m.push_back("m" + s);
        Add(kN + u.kana, m);
      }
    }
    for (const Spelling& s : kAlone) Add(Codes(s.kana), Words(s.latin));
    Add(std::u32string(1, kLong), {"-", ""});

    for (const auto& [code, node] : trie[0].next) root[code - 0x30A0] = node;  // every unit is kana
    for (const Unit& u : units)
      for (const char32_t k : u.kana)
        for (const std::string& s : u.spellings)
          for (const char c : s) bits[k - 0x30A0] |= CodeBit(static_cast<char32_t>(c));
  }
};

const Units& Table() {
  static const Units table;
  return table;
}

}  // namespace

uint64_t RomajiBits(char32_t code) {
  if (code >= 0x30A0 && code <= 0x30FF) {
    const uint64_t bits = Table().bits[code - 0x30A0];
    if (bits != 0) return bits;
  }
  return CodeBit(code);
}

RomajiGraph RomajiOf(std::u32string_view reading) {
  // First the reading as a graph of its codes, one edge a code (0: an empty alternative); the
  // last code of each alternative goes to the node after the word, made at its end. The
  // scratch space is kept from one reading to the next: a find spells thousands.
  struct CodeEdge {
    uint32_t from, to;
    char32_t code;
  };
  constexpr uint32_t kPending = UINT32_MAX;
  thread_local std::vector<CodeEdge> codes, by_from;
  thread_local std::vector<size_t> to_end;  // edges that go to the node after the word
  thread_local std::vector<uint32_t> first;
  codes.clear();
  to_end.clear();
  uint32_t nodes = 1, at = 0, word_start = 0;
  bool in_word = false, empty = false;  // empty: no code since the brace or the last bar
  for (size_t i = 0; i < reading.size(); ++i) {
    const char32_t c = reading[i];
    if (c == kReadingOpen) {
      in_word = empty = true;
      word_start = at;
      to_end.clear();
    } else if (c == kReadingOr || c == kReadingClose) {
      if (empty) {
        to_end.push_back(codes.size());
        codes.push_back({word_start, kPending, 0});
      }
      at = word_start;
      empty = true;
      if (c == kReadingClose) {
        in_word = false;
        at = nodes++;
        for (const size_t e : to_end) codes[e].to = at;
      }
    } else {
      empty = false;
      const bool last = in_word && i + 1 < reading.size() && (reading[i + 1] == kReadingOr || reading[i + 1] == kReadingClose);
      if (last) {
        to_end.push_back(codes.size());
        codes.push_back({at, kPending, c});
        at = word_start;  // the next alternative, if any, starts again
      } else {
        codes.push_back({at, nodes, c});
        at = nodes++;
      }
    }
  }
  if (nodes > UINT16_MAX) return {};  // far beyond any text of a dish
  // The edges by their from node, in the order they were made.
  first.assign(nodes + 1, 0);
  for (const CodeEdge& e : codes) ++first[e.from + 1];
  for (uint32_t n = 0; n < nodes; ++n) first[n + 1] += first[n];
  by_from.resize(codes.size());
  {
    thread_local std::vector<uint32_t> next;
    next.assign(first.begin(), first.end() - 1);
    for (const CodeEdge& e : codes) by_from[next[e.from]++] = e;
  }

  // Then each unit that starts at a node, along every path of codes.
  const Units& table = Table();
  thread_local std::vector<RomajiEdge> edges;
  edges.clear();
  auto add = [&](uint32_t from, uint32_t to, uint32_t unit) {
    const RomajiEdge e{static_cast<uint16_t>(from), static_cast<uint16_t>(to), unit};
    for (size_t k = edges.size(); k > 0 && edges[k - 1].from == from; --k)
      if (edges[k - 1].to == to && edges[k - 1].unit == unit) return;
    edges.push_back(e);
  };
  // Walks the trie along the paths from node n; the empty alternatives are passed through.
  auto walk = [&](auto&& self, uint32_t from, uint32_t n, uint32_t trie_at) -> void {
    for (uint32_t k = first[n]; k < first[n + 1]; ++k) {
      const CodeEdge& e = by_from[k];
      if (e.code == 0) {
        self(self, from, e.to, trie_at);
        continue;
      }
      const uint32_t child = table.Child(trie_at, e.code);
      if (child == 0) continue;
      if (const int32_t unit = table.trie[child].unit; unit >= 0) add(from, e.to, static_cast<uint32_t>(unit));
      self(self, from, e.to, child);
    }
  };
  for (uint32_t n = 0; n < nodes; ++n) {
    for (uint32_t k = first[n]; k < first[n + 1]; ++k) {
      const CodeEdge& e = by_from[k];
      if (e.code == 0) {
        add(n, e.to, 0);
        continue;
      }
      // A code no unit starts with stands for itself: a letter, a digit, a kanji not read.
      if (table.Child(0, e.code) == 0) add(n, e.to, kIdentityUnit | e.code);
    }
    walk(walk, n, n, 0);
  }
  RomajiGraph g;
  g.nodes = nodes;
  g.edges.assign(edges.begin(), edges.end());
  return g;
}

RomajiKey::RomajiKey(std::u32string_view key) : bits_(key) {
  const Units& table = Table();
  for (const Unit& u : table.units) {
    first_.push_back(static_cast<uint32_t>(spelled_.size()));
    for (const std::string& s : u.spellings) {
      // The steps of shift-and one after another: each keeps the form ((s << n) & mask) | carry.
      Spelled sp{0, ~uint64_t{0}, 0};
      for (const char c : s) {
        const uint64_t of = bits_.Of(static_cast<char32_t>(c));
        sp.n += 1;
        sp.mask = (sp.mask << 1) & of;
        sp.carry = ((sp.carry << 1) | 1) & of;
      }
      spelled_.push_back(sp);
    }
  }
  first_.push_back(static_cast<uint32_t>(spelled_.size()));
}

bool RomajiKey::Holds(uint32_t nodes, std::span<const RomajiEdge> edges) const {
  // The states are kept from one reading to the next: a find matches thousands.
  thread_local std::vector<uint64_t> states;
  states.assign(nodes, 0);
  uint64_t* const state = states.data();
  for (const RomajiEdge& e : edges) {
    const uint64_t in = state[e.from];
    uint64_t out = 0;
    if ((e.unit & kIdentityUnit) != 0) {
      out = bits_.Step(in, e.unit & ~kIdentityUnit);
    } else {
      for (uint32_t k = first_[e.unit]; k < first_[e.unit + 1]; ++k) {
        const Spelled& sp = spelled_[k];
        out |= (sp.n >= 64 ? 0 : (in << sp.n) & sp.mask) | sp.carry;
      }
    }
    if ((out & bits_.found()) != 0) return true;
    state[e.to] |= out;
  }
  return false;
}

}  // namespace text
