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
std::string Fit(std::string_view text, size_t width) {
  if (text.size() <= width) {
    std::string out(text);
    out.resize(width, ' ');
    return out;
  }
  std::string out(text.substr(0, width));
  size_t i = 0;
  while (i + 1 < width) {
    const auto b = static_cast<uint8_t>(out[i]);
    i += tui::sjis::IsLead(b) && tui::sjis::IsTrail(static_cast<uint8_t>(out[i + 1])) ? 2 : 1;
  }
  if (i == width - 1 && tui::sjis::IsLead(static_cast<uint8_t>(out[i])) &&
      tui::sjis::IsTrail(static_cast<uint8_t>(text[width]))) {
    out[i] = ' ';
  }
  return out;
}

}  // namespace

void Dish::SetIngredient(int i, std::string_view text) {
  if (i < 1 || i > kIngredients) throw std::out_of_range("ingredient number out of range");
  zairyou = Fit(zairyou, kZairyouWidth);
  zairyou.replace(static_cast<size_t>((i - 1) * kIngredientWidth), kIngredientWidth,
                  Fit(text, kIngredientWidth));
}

void Dish::Normalize() {
  mizoran = Fit(mizoran, kNameWidth);
  janru = Fit(janru, kJanruWidth);
  book = Fit(book, kBookWidth);
  zairyou = Fit(zairyou, kZairyouWidth);
  hizuke = Fit(hizuke, kHizukeWidth);
  memo = Fit(memo, kMemoWidth);
}

}  // namespace store
