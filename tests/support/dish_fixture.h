// A dish record from raw bytes for store tests: the texts are cut or blank-padded to width.
#pragma once

#include <string>
#include <utility>

#include "store/dish.h"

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

}  // namespace testing_support
