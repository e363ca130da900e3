// The dish record: one row of table MN. Texts are fixed-width Shift-JIS, blank-padded.
#pragma once

#include <string>
#include <string_view>

namespace store {

inline constexpr int kNameWidth = 30, kJanruWidth = 20, kBookWidth = 30, kIngredientWidth = 20,
                     kIngredients = 6, kZairyouWidth = kIngredientWidth * kIngredients,
                     kHizukeWidth = 6, kMemoWidth = 70;
inline constexpr int kMinInt = -32768, kMaxInt = 32767;

struct Dish {
  int number = 0;
  std::string mizoran = std::string(kNameWidth, ' ');
  std::string janru = std::string(kJanruWidth, ' ');
  std::string book = std::string(kBookWidth, ' ');
  int page = 0;
  int jikan = 0;
  int cal = 0;
  std::string zairyou = std::string(kZairyouWidth, ' ');
  std::string hizuke = std::string(kHizukeWidth, ' ');
  std::string memo = std::string(kMemoWidth, ' ');
  int check = 0;

  // Ingredient i (1 to 6), 20 bytes.
  std::string Ingredient(int i) const {
    return zairyou.substr(static_cast<size_t>((i - 1) * kIngredientWidth), kIngredientWidth);
  }
  // Sets ingredient i, cut or blank-padded to 20 bytes.
  void SetIngredient(int i, std::string_view text);
  // Every text cut or blank-padded to its width, with no lone lead byte left in it (it
  // becomes a blank). The table does this to every record it reads and writes.
  void Normalize();
  bool operator==(const Dish&) const = default;
};

inline bool InIntRange(long v) { return v >= kMinInt && v <= kMaxInt; }

}  // namespace store
