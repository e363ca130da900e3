/*
 * Checks the functions that add texts to an in-memory master list or move known ones to its top.
 * Each table case copies its starting list, lets the function edit the copy in place and compares
 * the whole result, so order, duplicates and padding all count. Lambdas give the user's answers
 * and record what was asked, so no screen or file is involved. The first two functions ask before
 * adding and can learn by reordering; the import one only appends, without asking.
 */
#include "edit/master_learning.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace edit {
namespace {

using Entries = std::vector<std::string>;

// Genre-width texts: the name padded to 20 bytes, as the entry form holds them.
std::string G(const std::string& s) { return s + std::string(20 - s.size(), ' '); }

TEST(RegisterInList, GenreOrBookCases) {
  struct Case {
    const char* name;
    Entries before;
    size_t capacity;
    std::string text;
    // The answer matters only where questions is 1; in the other cases the callback must not run
    // at all.
    bool learn, answer;
    Entries after;
    int questions;
  };
  const Entries abc = {G("A"), G("B"), G("C")};
  // Learning keeps the order of the entries it does not move: A X B X with X used becomes X X A B.
  const Case cases[] = {
      {"known, learning off: order kept", abc, 300, G("C"), false, true, abc, 0},
      {"known, learning on: to the top", abc, 300, G("C"), true, true, {G("C"), G("A"), G("B")}, 0},
      {"known first, learning on", abc, 300, G("A"), true, true, abc, 0},
      {"unknown, registered at the end", abc, 300, G("D"), false, true, {G("A"), G("B"), G("C"), G("D")}, 1},
      {"unknown, registered and learned", abc, 300, G("D"), true, true, {G("D"), G("A"), G("B"), G("C")}, 1},
      {"unknown, declined", abc, 300, G("D"), true, false, abc, 1},
      {"empty list, registered", {}, 300, G("A"), false, true, {G("A")}, 1},
      {"full list: not asked, not added", abc, 3, G("D"), true, true, abc, 0},
      {"full list: learning still moves", abc, 3, G("B"), true, true, {G("B"), G("A"), G("C")}, 0},
      {"every copy to the top", {G("A"), G("X"), G("B"), G("X")}, 300, G("X"), true, true,
       {G("X"), G("X"), G("A"), G("B")}, 0},
      // A hand-edited line without its padding is another text: asked, and a padded line added.
      {"unpadded line does not match", {"A", G("B")}, 300, G("A"), false, true, {"A", G("B"), G("A")}, 1},
  };
  for (const Case& c : cases) {
    Entries e = c.before;
    int questions = 0;
    RegisterInList(e, c.capacity, c.text, c.learn, [&] { ++questions; return c.answer; });
    EXPECT_EQ(e, c.after) << c.name;
    EXPECT_EQ(questions, c.questions) << c.name;
  }
}

// The entry is taken out and put in front, not swapped with the first: 0 to 9 becomes 9, 0, 1 ...
// 8, where a swap would leave 0 at the end.
TEST(RegisterInList, TenthGenreMovesToTheFirstLine) {
  Entries e;
  for (char c = '0'; c <= '9'; ++c) e.push_back(G(std::string(1, c)));
  RegisterInList(e, 300, G("9"), true, [] { return true; });
  Entries want = {G("9")};
  for (char c = '0'; c <= '8'; ++c) want.push_back(G(std::string(1, c)));
  EXPECT_EQ(e, want);
}

TEST(RegisterIngredientsInList, Cases) {
  const std::string blank = G("");
  struct Case {
    const char* name;
    Entries before;
    size_t capacity;
    std::array<std::string, 6> texts;
    bool learn;
    // Blank, known and no-room ingredients use up no answer, so this can be shorter than the
    // texts.
    std::vector<bool> answers;  // for the questions in turn
    Entries after;
    // Numbers are places among the six texts, from 1 and counting blanks: X, blank, Y asks about 1
    // and 3.
    std::vector<int> asked;     // the ingredients asked about
  };
  // Texts are handled one after another, each learned one going to the top, so the last used ends
  // first. From A B C D, using B, D, A gives B A C D, then D B A C, then A D B C. Unlike the genre
  // and book function, only the first copy of a repeated entry moves.
  const Case cases[] = {
      {"six blanks: nothing asked", {G("A")}, 1000, {blank, blank, blank, blank, blank, blank}, true, {},
       {G("A")}, {}},
      {"known ones, learning on: reverse order at the top", {G("A"), G("B"), G("C"), G("D")}, 1000,
       {G("B"), G("D"), blank, G("A"), blank, blank}, true, {}, {G("A"), G("D"), G("B"), G("C")}, {}},
      {"known ones, learning off: order kept", {G("A"), G("B"), G("C")}, 1000,
       {G("C"), G("A"), blank, blank, blank, blank}, false, {}, {G("A"), G("B"), G("C")}, {}},
      {"two new ones registered in order", {G("A")}, 1000, {G("X"), blank, G("Y"), blank, blank, blank},
       false, {true, true}, {G("A"), G("X"), G("Y")}, {1, 3}},
      {"a repeated new one is asked once when registered", {}, 1000,
       {G("X"), G("X"), blank, blank, blank, blank}, false, {true}, {G("X")}, {1}},
      // Declining is not remembered: the same text is asked about again.
      {"a repeated new one declined is asked again", {}, 1000, {G("X"), G("X"), blank, blank, blank, blank},
       false, {false, false}, {}, {1, 2}},
      {"registered and learned", {G("A"), G("B")}, 1000, {G("B"), G("X"), blank, blank, blank, blank}, true,
       {true}, {G("X"), G("B"), G("A")}, {2}},
      {"full list: the new one is not asked, the known one moves", {G("A"), G("B")}, 2,
       {G("X"), G("B"), blank, blank, blank, blank}, true, {}, {G("B"), G("A")}, {}},
      {"the list fills up on the way", {G("A")}, 2, {G("X"), G("Y"), blank, blank, blank, blank}, false,
       {true}, {G("A"), G("X")}, {1}},
      // A blank line of the file is an entry the dish uses: it is learned, never offered.
      {"a blank entry of the list is learned", {G("A"), blank, G("B")}, 1000,
       {G("A"), blank, blank, blank, blank, blank}, true, {}, {blank, G("A"), G("B")}, {}},
      {"only the first copy moves", {G("A"), G("X"), G("B"), G("X")}, 1000,
       {G("X"), blank, blank, blank, blank, blank}, true, {}, {G("X"), G("A"), G("B"), G("X")}, {}},
  };
  for (const Case& c : cases) {
    Entries e = c.before;
    std::vector<int> asked, done;
    size_t next = 0;
    RegisterIngredientsInList(
        e, c.capacity, c.texts, c.learn,
        [&](int i) {
          // Recorded before answering, so a question beyond the scripted answers is declined and
          // still shows up in the comparison below.
          asked.push_back(i);
          return next < c.answers.size() ? bool(c.answers[next++]) : false;
        },
        [&](int i) { done.push_back(i); });
    EXPECT_EQ(e, c.after) << c.name;
    EXPECT_EQ(asked, c.asked) << c.name;
    // The second callback must run once for each of the six places in order, even for blank,
    // declined or unasked ingredients.
    EXPECT_EQ(done, (std::vector<int>{1, 2, 3, 4, 5, 6})) << c.name;
  }
}

// What an import brought: appended at the end in the order given, each once, while the list
// has room; the rest counted.
TEST(AppendMissing, Cases) {
  struct Case {
    const char* name;
    Entries before;
    size_t capacity;
    Entries texts;
    Entries after;
    // Counts only missing texts that did not fit: with A B full at 2, C and A give 1, since A is
    // already there.
    int no_room;
  };
  const Entries ab = {G("A"), G("B")};
  const Case cases[] = {
      {"new ones at the end, in their order", ab, 300, {G("D"), G("C")}, {G("A"), G("B"), G("D"), G("C")}, 0},
      {"known ones left out", ab, 300, {G("B"), G("C"), G("A")}, {G("A"), G("B"), G("C")}, 0},
      {"each once", ab, 300, {G("C"), G("C")}, {G("A"), G("B"), G("C")}, 0},
      {"into an empty list", {}, 300, {G("A")}, {G("A")}, 0},
      {"up to the capacity", ab, 3, {G("C"), G("D"), G("E")}, {G("A"), G("B"), G("C")}, 2},
      {"a full list takes none", ab, 2, {G("C"), G("A")}, ab, 1},
      {"an unpadded line is another text", {"A"}, 300, {G("A")}, {"A", G("A")}, 0},
  };
  for (const Case& c : cases) {
    Entries e = c.before;
    // Must come before AppendMissing, while e still has its old size. Missing texts less those
    // without room equal the growth: at capacity 3, C D E are missing, 2 do not fit, and 3 - 2
    // matches the growth from 2 to 3. A repeated C must count once for this to hold.
    EXPECT_EQ(MissingEntries(e, c.texts).size() - static_cast<size_t>(c.no_room), c.after.size() - e.size()) << c.name;
    EXPECT_EQ(AppendMissing(e, c.capacity, c.texts), c.no_room) << c.name;
    EXPECT_EQ(e, c.after) << c.name;
  }
}

}  // namespace
}  // namespace edit
