#include "exchange/shopping_text.h"

#include "exchange/day_label.h"
#include "text/sjis.h"

namespace exchange {

std::string ShoppingRowText(const store::ShoppingRow& row) {
  if (row.dishes < 2) return row.name;
  return row.name + text::sjis::Sj(u8" ×") + std::to_string(row.dishes);
}

namespace {

// One line of the file: the text in UTF-8 with its line end.
void AddLine(std::string& out, std::string_view sjis) {
  std::string line = text::sjis::ToUtf8(sjis);
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  out += line;
  out += '\n';
}

}  // namespace

std::vector<std::string> ShoppingDishLines(const store::ShoppingTally& tally,
                                           const std::vector<store::PlannedDish>& plan) {
  std::vector<std::string> lines;
  lines.reserve(tally.dish_count());
  std::vector<bool> on_a_day(tally.dish_count(), false);
  for (const store::PlannedDish& e : plan) {
    for (size_t i = 0; i < tally.dish_count(); ++i) {
      if (on_a_day[i] || tally.number(i) != e.row.dish.number) continue;
      on_a_day[i] = true;
      lines.push_back(DayLabel(e.day) + " " + std::string(tally.dish(i)));
      break;
    }
  }
  for (size_t i = 0; i < tally.dish_count(); ++i)
    if (!on_a_day[i]) lines.emplace_back(tally.dish(i));
  return lines;
}

std::string ShoppingFile(std::string_view date, const std::vector<std::string_view>& dishes,
                         const std::vector<store::ShoppingRow>& rows) {
  const std::u8string_view title = u8"買い物 ";
  std::string out(title.begin(), title.end());
  // Shift-JIS grows by half in UTF-8 (a kanji's two bytes take three): one allocation for a
  // list of every dish of a large ledger.
  size_t bytes = 0;
  for (const std::string_view d : dishes) bytes += d.size() + 1;
  out.reserve(out.size() + date.size() + 3 + bytes * 3 / 2 + rows.size() * 40);
  out += date;
  out += "\n\n";
  for (const std::string_view d : dishes) AddLine(out, d);
  out += "\n";
  for (const store::ShoppingRow& r : rows) AddLine(out, ShoppingRowText(r));
  return out;
}

}  // namespace exchange
