#include "store/dish.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "tui/sjis.h"

namespace store {
namespace {

// Cuts or blank-pads text to width bytes and blanks every lone lead byte: one whose trail was
// cut off at the width, or that stands at the end of the text or before a byte that cannot
// follow it. A lone lead byte would pair with whatever follows on screen (the next ingredient,
// the "]" of the field), so the texts read from the table are made whole exactly as the texts
// written. The walk runs from the start because a trail byte (0x40-0x7E included) cannot be
// told from a single byte by looking at it alone.
void Fit(std::string& text, size_t width) {
  text.resize(width, ' ');
  // Every record read or written passes here, so what starts no double-byte character (a
  // blank above all) is passed over eight bytes at a time where all eight are below 0x80.
  // Near the end it is the last eight that are tested, some of them passed already: they are
  // single-byte characters too, so the walk may end there.
  auto eight_single = [&](size_t at) {
    uint64_t eight;
    std::memcpy(&eight, text.data() + at, sizeof eight);
    return (eight & 0x8080808080808080u) == 0;
  };
  for (size_t i = 0; i < width;) {
    const size_t at = std::min(i, width >= 8 ? width - 8 : i);
    if (at + 8 <= width && eight_single(at)) {
      i = at + 8;
    } else if (!tui::sjis::IsLead(static_cast<uint8_t>(text[i]))) {
      ++i;
    } else if (i + 1 < width && tui::sjis::IsTrail(static_cast<uint8_t>(text[i + 1]))) {
      i += 2;
    } else {
      text[i++] = ' ';
    }
  }
}

}  // namespace

void FitText(std::string& text, size_t width) { Fit(text, width); }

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
