// A reading spelled in Latin letters, for a key typed with the input method off: Hepburn and
// kunrei spellings (shi and si, chi and ti, tsu and tu, fu and hu, ji and zi, sha and sya),
// ん as n or nn (m before b, m and p), the small っ as the next consonant doubled, and long
// vowels as people type them: おう as ou, oo or o, うう as uu or u, ー as the vowel doubled, left
// out, or "-". Every way of spelling a reading is one path through a graph; a key is found in
// the reading when it is found along some path.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "text/reading.h"

namespace text {

// A piece of a reading (a syllable with its small kana, its っ before and its long vowel after,
// or one character that is no kana) from node `from` to node `to`, spelled as its unit is.
struct RomajiEdge {
  uint16_t from, to;
  uint32_t unit;  // an entry of the table of kana units, or kIdentityUnit | the code itself
};
inline constexpr uint32_t kIdentityUnit = 0x80000000;

// Every spelling of a reading: nodes 0 to nodes - 1, the edges in the order of their `from`
// nodes, numbered so that every edge goes forward.
struct RomajiGraph {
  uint32_t nodes = 1;
  std::vector<RomajiEdge> edges;
};
RomajiGraph RomajiOf(std::u32string_view reading);

// The bits (CodeBit) of every letter that some spelling of the code can hold: a reading whose
// codes' bits do not cover a key's bits cannot hold it.
uint64_t RomajiBits(char32_t code);

// A key of letters made once for a find: for each unit, what each of its spellings does to a
// state of shift-and (KeyBits).
class RomajiKey {
 public:
  explicit RomajiKey(std::u32string_view key);
  bool Holds(const RomajiGraph& graph) const { return Holds(graph.nodes, graph.edges); }
  // The same for a graph kept in another form.
  bool Holds(uint32_t nodes, std::span<const RomajiEdge> edges) const;

 private:
  // A spelling of n letters takes a state s to ((s << n) & mask) | carry.
  struct Spelled {
    uint32_t n;
    uint64_t mask, carry;
  };
  KeyBits bits_;
  std::vector<Spelled> spelled_;
  std::vector<uint32_t> first_;  // unit u's spellings are spelled_[first_[u]] up to first_[u + 1]
};

}  // namespace text
