// What registration and learning do to a loaded master list, apart from the screen: the
// search for a field text, the append of an unknown one the user agreed to, and the moves of
// used entries to the top. Entries are compared as stored, byte for byte, trailing blanks
// included, so a hand-edited line without its padding does not match a padded field.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace edit {

// A field text of blanks only (or empty) stands for no value and is never registered.
bool IsBlank(std::string_view text);

// Offers a text missing from the list: while the list has room (fewer entries than capacity)
// and no entry equals text, ask() is called once and a true answer appends text at the end.
// A full list is neither searched nor asked about. True when text was appended.
bool OfferEntry(std::vector<std::string>& entries, size_t capacity, const std::string& text,
                const std::function<bool()>& ask);

// The texts an import brought that the list lacks, in their order, each once: the ones not in
// entries.
std::vector<std::string> MissingEntries(const std::vector<std::string>& entries, const std::vector<std::string>& texts);
// Appends each text that entries lack while the list has room; gives how many it had no room
// for.
int AppendMissing(std::vector<std::string>& entries, size_t capacity, const std::vector<std::string>& texts);

// Learning for genres and books: every entry equal to text goes to the top, the entries above
// it each one place down, so duplicate copies all end at the top.
void MoveEveryCopyToTop(std::vector<std::string>& entries, const std::string& text);
// Learning for ingredients: only the first entry equal to text goes to the top.
void MoveFirstCopyToTop(std::vector<std::string>& entries, const std::string& text);

// Genre or book of a saved dish on its loaded list: offers it when missing, then with learn
// moves it to the top. The caller skips a blank field before loading the list at all.
void RegisterInList(std::vector<std::string>& entries, size_t capacity, const std::string& text,
                    bool learn, const std::function<bool()>& ask);

// The six ingredients of a saved dish on the one ingredient list, in order 1 to 6: each
// non-blank one missing while there is room is offered (ask(i), i from 1); with learn its
// first copy then moves to the top, so the dish's known ingredients end at the top in reverse
// order. An ingredient registered for an earlier i is found for a later one and not asked
// again. done(i), when given, runs after ingredient i whatever happened.
void RegisterIngredientsInList(std::vector<std::string>& entries, size_t capacity,
                               const std::array<std::string, 6>& texts, bool learn,
                               const std::function<bool(int)>& ask,
                               const std::function<void(int)>& done = {});

}  // namespace edit
