/*
 * Words one shopping row, lists the dishes with their days, and builds the whole file from both.
 * Dish lines arrive through a callback one at a time, are turned from Shift-JIS into UTF-8 and
 * gather in a buffer that goes to the writer once it holds 64 KiB. After a refused piece the rest
 * is still composed, but dropped.
 */
#include "exchange/shopping_text.h"

#include "exchange/day_label.h"
#include "text/sjis.h"

namespace exchange {

std::string ShoppingRowText(const store::ShoppingRow& row) {
  if (row.dishes < 2) return row.name;
  return row.name + text::sjis::Sj(u8" ×") + std::to_string(row.dishes);
}

namespace {

// The file's lines gathered into pieces for write; once write takes no more, the rest is let go.
class Pieces {
 public:
  explicit Pieces(const store::PieceWriter& write) : write_(write) {}
  void Add(std::string_view utf8) {
    out_ += utf8;
    if (out_.size() >= kPiece) Flush();
  }
  // One line of the file: the text in UTF-8 with its line end.
  void Line(std::string_view sjis) {
    std::string line = text::sjis::ToUtf8(sjis);
    // The cast matters: where char is signed, the bytes of Japanese characters are negative and
    // would all turn blank. The line end is added afterwards, or it would be blanked too.
    for (char& c : line)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    line += '\n';
    Add(line);
  }
  void Flush() {
    if (!out_.empty() && taken_) taken_ = write_(out_);
    // Cleared even after a refusal, so the buffer stays small.
    out_.clear();
  }

 private:
  static constexpr size_t kPiece = 64u << 10;
  const store::PieceWriter& write_;
  std::string out_;
  bool taken_ = true;
};

}  // namespace

void ShoppingDishLines(const store::ShoppingTally& tally, const std::vector<store::PlannedDish>& plan,
                       const std::function<void(std::string_view line)>& line) {
  std::vector<bool> on_a_day(tally.dish_count(), false);
  std::string labelled;
  for (const store::PlannedDish& e : plan) {
    for (size_t i = 0; i < tally.dish_count(); ++i) {
      // A dish already given a day is passed over, so one planned on two days is listed once,
      // under the earlier entry of the plan.
      if (on_a_day[i] || tally.number(i) != e.row.dish.number) continue;
      on_a_day[i] = true;
      labelled = DayLabel(e.day) + " ";
      labelled += tally.dish(i);
      line(labelled);
      break;
    }
  }
  for (size_t i = 0; i < tally.dish_count(); ++i)
    if (!on_a_day[i]) line(tally.dish(i));
}

void ShoppingFile(std::string_view date, const store::ShoppingTally& tally,
                  const std::vector<store::PlannedDish>& plan, const std::vector<store::ShoppingRow>& rows,
                  const store::PieceWriter& write) {
  Pieces out(write);
  const std::u8string_view title = u8"買い物 ";
  out.Add(std::string_view(reinterpret_cast<const char*>(title.data()), title.size()));
  out.Add(date);
  out.Add("\n\n");
  ShoppingDishLines(tally, plan, [&](std::string_view dish) { out.Line(dish); });
  out.Add("\n");
  for (const store::ShoppingRow& r : rows) out.Line(ShoppingRowText(r));
  // Sends the last piece, still short of 64 KiB; the destructor does not.
  out.Flush();
}

}  // namespace exchange
