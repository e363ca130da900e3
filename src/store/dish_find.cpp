#include "store/dish_find.h"

#include <algorithm>
#include <optional>

#include "text/find_key.h"

namespace store {

namespace {

// The texts a find looks in, each as the screen shows it apart: name, genre, book, the six
// ingredients (a short text, as stored, not padded, has fewer bytes) and memo.
template <typename F>
void ForEachText(const Dish& d, F&& f) {
  f(std::string_view(d.mizoran));
  f(std::string_view(d.janru));
  f(std::string_view(d.book));
  const std::string_view zairyou = d.zairyou;
  for (size_t at = 0; at < static_cast<size_t>(kZairyouWidth); at += kIngredientWidth)
    f(at < zairyou.size() ? zairyou.substr(at, kIngredientWidth) : std::string_view());
  f(std::string_view(d.memo));
}

}  // namespace

void AppendDishKey(std::u32string& out, const Dish& d) {
  ForEachText(d, [&out](std::string_view t) {
    text::AppendFindKey(out, t);
    out += text::kFindKeySeparator;
  });
}

std::vector<int> NumbersHolding(DishTable& table, std::u32string_view key, text::Readings* readings) {
  std::vector<int> found;
  if (key.empty()) return found;
  std::optional<text::ReadingFind> by_reading;
  if (readings != nullptr) by_reading.emplace(*readings, key);
  const bool read = by_reading && by_reading->active();
  // Numbers are 16-bit: one flag each says the number's first record has been seen.
  std::vector<bool> seen(static_cast<size_t>(kMaxInt - kMinInt + 1));
  const text::FindFilter filter(key);
  bool filtering = true;
  size_t looked = 0, passed = 0;
  // A key longer than the field (only a caller other than the find has one) is matched in the
  // dish's key.
  std::optional<text::LetterKey> letters;
  if (key.size() <= text::kMaxReadingKey) letters.emplace(key);
  std::string raw;
  std::u32string texts;
  // The file order reads each page of the table once; the texts of a dish are folded once,
  // as stored: the key takes a lone lead byte for the blank Read makes of it.
  DishTable::TextFields fields;
  fields.mizoran = fields.janru = fields.book = fields.zairyou = fields.memo = true;
  fields.fitted = false;
  table.ForEachInFileOrder(fields, [&](long long, const Dish& d) {
    std::vector<bool>::reference first = seen[static_cast<size_t>(d.number - kMinInt)];
    if (first) return;
    first = true;
    bool holds = false, may_hold = true;
    if (filtering) {
      // The texts as one for the first look; a line feed between two ends any character, as
      // the end of each text does for its key.
      raw.clear();
      ForEachText(d, [&raw](std::string_view t) { (raw += t) += '\n'; });
      may_hold = filter.MayHold(raw);
      passed += may_hold;
      // The first look pays where it turns most dishes away: where most of the first ones
      // pass it, the rest go without it.
      if (++looked == 256 && passed * 2 > looked) filtering = false;
    }
    if (may_hold && letters) {
      ForEachText(d, [&](std::string_view t) { holds = holds || letters->HeldBy(t); });
    } else if (may_hold) {
      texts.clear();
      AppendDishKey(texts, d);
      holds = texts.find(key) != std::u32string::npos;
    }
    // Each text is read apart, as the screen shows it apart; every one is asked of, found or
    // not, so that each find asks in the same order.
    if (read)
      ForEachText(d, [&](std::string_view t) {
        if (by_reading->Holds(t)) holds = true;
      });
    if (holds) found.push_back(d.number);
  });
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace store
