// A dish record from raw bytes for store tests: the texts are cut or blank-padded to width.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "store/dish.h"
#include "text/sjis.h"

namespace testing_support {

inline store::Dish RawDish(int number, std::string name, std::string janru = "",
                           std::string book = "", int page = 0, std::string memo = "") {
  store::Dish d;
  d.number = number;
  d.mizoran = std::move(name);
  d.janru = std::move(janru);
  d.book = std::move(book);
  d.page = page;
  d.memo = std::move(memo);
  d.Normalize();
  return d;
}

// The same from UTF-8 texts, with its ingredients: each text converted to Shift-JIS.
inline store::Dish SjisDish(int number, const std::string& name, const std::string& janru = "",
                            const std::string& book = "", const std::vector<std::string>& zairyou = {},
                            const std::string& memo = "") {
  const auto sj = [](const std::string& utf8) { return text::sjis::FromUtf8(utf8).value(); };
  store::Dish d;
  d.number = number;
  d.mizoran = sj(name);
  d.janru = sj(janru);
  d.book = sj(book);
  for (size_t i = 0; i < zairyou.size(); ++i) d.SetIngredient(static_cast<int>(i + 1), sj(zairyou[i]));
  d.memo = sj(memo);
  d.Normalize();
  return d;
}

}  // namespace testing_support
