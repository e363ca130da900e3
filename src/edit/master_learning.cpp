#include "edit/master_learning.h"

#include <algorithm>
#include <unordered_set>

namespace edit {

bool IsBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

bool OfferEntry(std::vector<std::string>& entries, size_t capacity, const std::string& text,
                const std::function<bool()>& ask) {
  if (entries.size() >= capacity) return false;
  if (std::find(entries.begin(), entries.end(), text) != entries.end()) return false;
  if (!ask()) return false;
  entries.push_back(text);
  return true;
}

std::vector<std::string> MissingEntries(const std::vector<std::string>& entries, const std::vector<std::string>& texts) {
  std::unordered_set<std::string_view> known(entries.begin(), entries.end());
  std::vector<std::string> missing;
  for (const std::string& t : texts)
    if (known.insert(t).second) missing.push_back(t);
  return missing;
}

int AppendMissing(std::vector<std::string>& entries, size_t capacity, const std::vector<std::string>& texts) {
  const std::vector<std::string> missing = MissingEntries(entries, texts);
  const size_t room = entries.size() < capacity ? capacity - entries.size() : 0;
  const size_t taken = std::min(room, missing.size());
  entries.insert(entries.end(), missing.begin(), missing.begin() + static_cast<long>(taken));
  return static_cast<int>(missing.size() - taken);
}

void MoveEveryCopyToTop(std::vector<std::string>& entries, const std::string& text) {
  // A copy moved up pushes the entry before it into its own place, which has been looked at
  // already, so going on from the next index misses none.
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i] == text) std::rotate(entries.begin(), entries.begin() + static_cast<long>(i),
                                        entries.begin() + static_cast<long>(i) + 1);
}

void MoveFirstCopyToTop(std::vector<std::string>& entries, const std::string& text) {
  auto it = std::find(entries.begin(), entries.end(), text);
  if (it != entries.end()) std::rotate(entries.begin(), it, it + 1);
}

void RegisterInList(std::vector<std::string>& entries, size_t capacity, const std::string& text,
                    bool learn, const std::function<bool()>& ask) {
  OfferEntry(entries, capacity, text, ask);
  if (learn) MoveEveryCopyToTop(entries, text);
}

void RegisterIngredientsInList(std::vector<std::string>& entries, size_t capacity,
                               const std::array<std::string, 6>& texts, bool learn,
                               const std::function<bool(int)>& ask,
                               const std::function<void(int)>& done) {
  for (int i = 1; i <= static_cast<int>(texts.size()); ++i) {
    const std::string& text = texts[static_cast<size_t>(i - 1)];
    if (!IsBlank(text)) OfferEntry(entries, capacity, text, [&] { return ask(i); });
    // The learning move is not limited to non-blank texts: a blank line that stands in the
    // file is an entry like any other and the dish uses it.
    if (learn) MoveFirstCopyToTop(entries, text);
    if (done) done(i);
  }
}

}  // namespace edit
