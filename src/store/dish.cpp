#include "store/dish.h"

#include <stdexcept>

#include "text/whole_chars.h"

namespace store {
namespace {

// The texts read from the table are made whole exactly as the texts written.
void Fit(std::string& text, size_t width) { text::FitInPlace(text, width); }

}  // namespace

void Dish::SetIngredient(int i, std::string_view text) {
  if (i < 1 || i > kIngredients) throw std::out_of_range("ingredient number out of range");
  Fit(zairyou, kZairyouWidth);
  std::string ingredient(text);
  Fit(ingredient, kIngredientWidth);
  zairyou.replace(static_cast<size_t>((i - 1) * kIngredientWidth), kIngredientWidth, ingredient);
}

void Dish::Normalize() {
  Fit(mizoran, kNameWidth);
  Fit(janru, kJanruWidth);
  Fit(book, kBookWidth);
  Fit(zairyou, kZairyouWidth);
  Fit(hizuke, kHizukeWidth);
  Fit(memo, kMemoWidth);
}

}  // namespace store
