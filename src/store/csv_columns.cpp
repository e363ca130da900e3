/*
 * Turns a header row into a list of column kinds, one for each item, by looking up each folded
 * name in a table of spellings. HeaderColumns takes the items in file order through Add and
 * AddBlank and settles repeated names as they come. The choice between 材料 and the numbered columns
 * waits for Columns, since a numbered one may stand after the list.
 */
#include "store/csv_columns.h"

#include <algorithm>
#include <array>
#include <utility>

#include "text/find_key.h"
#include "text/sjis.h"

namespace store::csv {
namespace {

struct Name {
  std::u32string key;
  Column column;
};

// The names a household's sheet gives its columns, folded once.
const std::vector<Name>& Names() {
  static const std::vector<Name> names = [] {
    struct Spelling {
      const char8_t* name;
      Column column;
    };
    static const Spelling kSpellings[] = {
        {u8"献立名", Column::kName},      {u8"献立", Column::kName},         {u8"料理名", Column::kName},
        {u8"料理", Column::kName},        {u8"名前", Column::kName},         {u8"メニュー", Column::kName},
        {u8"ジャンル", Column::kJanru},   {u8"分類", Column::kJanru},        {u8"種類", Column::kJanru},
        {u8"カテゴリ", Column::kJanru},   {u8"カテゴリー", Column::kJanru},  {u8"ブック", Column::kBook},
        {u8"本", Column::kBook},          {u8"レシピ本", Column::kBook},     {u8"出典", Column::kBook},
        {u8"ページ", Column::kPage},      {u8"頁", Column::kPage},           {u8"時間", Column::kJikan},
        {u8"調理時間", Column::kJikan},   {u8"所要時間", Column::kJikan},    {u8"カロリー", Column::kCal},
        {u8"kcal", Column::kCal},         {u8"熱量", Column::kCal},          {u8"エネルギー", Column::kCal},
        {u8"最終", Column::kHizuke},      {u8"最終日", Column::kHizuke},     {u8"最終調理日", Column::kHizuke},
        {u8"日付", Column::kHizuke},      {u8"作った日", Column::kHizuke},   {u8"材料", Column::kZairyouList},
        {u8"備考", Column::kMemo},        {u8"メモ", Column::kMemo},         {u8"コメント", Column::kMemo},
    };
    std::vector<Name> out;
    for (const Spelling& s : kSpellings) out.push_back({text::FindKey(text::sjis::Sj(s.name)), s.column});
    // 材料1 to 材料6; the find's folding makes full-width digits half-width.
    const std::u32string ingredient = text::FindKey(text::sjis::Sj(u8"材料"));
    // Needs the six ingredient kinds to have consecutive values: i = 2 pairs 材料3 with kZairyou1 +
    // 2.
    for (int i = 0; i < 6; ++i)
      out.push_back({ingredient + static_cast<char32_t>(U'1' + i),
                     static_cast<Column>(static_cast<int>(Column::kZairyou1) + i)});
    return out;
  }();
  return names;
}

Column Lookup(const std::u32string& key) {
  for (const Name& n : Names())
    if (n.key == key) return n.column;
  return Column::kNone;
}

bool IsNumberedIngredient(Column c) { return c >= Column::kZairyou1 && c < Column::kMemo; }

}  // namespace

std::vector<Column> FixedColumns() {
  std::vector<Column> out = {Column::kName, Column::kJanru, Column::kBook, Column::kPage,
                             Column::kJikan, Column::kCal, Column::kHizuke};
  for (int i = 0; i < 6; ++i) out.push_back(static_cast<Column>(static_cast<int>(Column::kZairyou1) + i));
  out.push_back(Column::kMemo);
  return out;
}

Column ColumnNamed(std::string_view name) { return Lookup(text::FindKey(name)); }

void HeaderColumns::Add(std::string_view name, std::string shown) {
  // Pending blanks go in first, so that index is the item's true place: after one name and two
  // blanks the next name gets index 3.
  columns_.insert(columns_.end(), std::exchange(blanks_, 0), Column::kUnnamed);
  const size_t index = columns_.size();
  const std::u32string key = text::FindKey(name);
  Column c = key.empty() ? Column::kUnnamed : Lookup(key);
  // Counted before repeats are dropped, so 献立 and 料理 in one row make two named items though both
  // mean kName.
  if (c > Column::kUnnamed) ++named_;
  // A field is taken from the first column that names it.
  if (c > Column::kUnnamed && std::exchange(taken_[static_cast<size_t>(c)], true)) c = Column::kNone;
  if (c == Column::kNone) {
    unused_.emplace_back(index, std::move(shown));
  } else if (c == Column::kZairyouList) {
    list_ = {index, std::move(shown)};
  }
  columns_.push_back(c);
}

std::vector<Column> HeaderColumns::Columns() {
  // Blanks after the last name need their columns too, or the importer would find more items in a
  // line than the header has.
  columns_.insert(columns_.end(), std::exchange(blanks_, 0), Column::kUnnamed);
  const auto list = std::find(columns_.begin(), columns_.end(), Column::kZairyouList);
  if (list != columns_.end() && std::any_of(columns_.begin(), columns_.end(), IsNumberedIngredient)) {
    *list = Column::kNone;
    // Add appended the other unused names by rising index; the list column goes in at its own
    // index to keep that order.
    unused_.insert(std::upper_bound(unused_.begin(), unused_.end(), list_,
                                    [](const Named& a, const Named& b) { return a.first < b.first; }),
                   std::move(list_));
  }
  // Gives the vector away, so Columns is to be called once, after the last item.
  return std::move(columns_);
}

std::string ColumnLetters(size_t index) {
  std::string out;
  // Letters have no zero, hence the n - 1: index 27 starts as n = 28 and gives B, then n = 1 gives
  // A, making "AB".
  for (size_t n = index + 1; n > 0; n = (n - 1) / 26) out.insert(out.begin(), static_cast<char>('A' + (n - 1) % 26));
  return out;
}

}  // namespace store::csv
