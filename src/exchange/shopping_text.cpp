#include "exchange/shopping_text.h"

#include "text/sjis.h"

namespace exchange {

std::string ShoppingRowText(const store::ShoppingRow& row) {
  if (row.dishes < 2) return row.name;
  return row.name + text::sjis::Sj(u8" ×") + std::to_string(row.dishes);
}

std::string ShoppingFile(std::string_view date, const std::vector<std::string>& dishes,
                         const std::vector<store::ShoppingRow>& rows) {
  const std::u8string_view title = u8"買い物 ";
  std::string out(title.begin(), title.end());
  out += date;
  out += "\n\n";
  for (const std::string& d : dishes) out += text::sjis::ToUtf8(d) + "\n";
  out += "\n";
  for (const store::ShoppingRow& r : rows) out += text::sjis::ToUtf8(ShoppingRowText(r)) + "\n";
  return out;
}

}  // namespace exchange
