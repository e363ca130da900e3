#include "store/dish.h"

#include <cstdint>
#include <stdexcept>

#include "tui/sjis.h"

namespace store {
namespace {

// Cuts or blank-pads text to width bytes. A cut never keeps the lead byte of a double-byte
// character whose trail falls beyond the width: that lone lead byte would pair with whatever
// follows the field on screen (the next ingredient, say), so it becomes a blank. The walk runs
// from the start because a trail byte (0x40-0x7E included) cannot be told from a single byte
// by looking at it alone.
void Fit(std::string& text, size_t width) {
  if (text.size() > width) {
    size_t i = 0;
    while (i + 1 < width) {
      const auto b = static_cast<uint8_t>(text[i]);
      i += tui::sjis::IsLead(b) && tui::sjis::IsTrail(static_cast<uint8_t>(text[i + 1])) ? 2 : 1;
    }
    if (i == width - 1 && tui::sjis::IsLead(static_cast<uint8_t>(text[i])) &&
        tui::sjis::IsTrail(static_cast<uint8_t>(text[width]))) {
      text[i] = ' ';
    }
  }
  text.resize(width, ' ');
}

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
