#include "store/csv_table.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <span>

#include "store/cooking_log.h"
#include "store/csv.h"
#include "store/dish_side_rows.h"
#include "text/sjis.h"

namespace store {
namespace {

using text::sjis::Sj;

// The place of a dish in the file, as the messages name it: "12件目(25行目)".
std::string Place(int dish, int line) {
  return std::to_string(dish) + Sj(u8"件目(") + std::to_string(line) + Sj(u8"行目)");
}

// An item as the detail area labels its field: "ﾍﾟｰｼﾞ", "材料2".
std::string ItemName(int item) {
  static const char8_t* const kNames[] = {u8"献立", u8"ｼﾞｬﾝﾙ", u8"ﾌﾞｯｸ", u8"ﾍﾟｰｼﾞ", u8"時間",
                                          u8"ｶﾛﾘｰ", u8"最終"};
  constexpr int kFirstIngredient = 8;
  if (item < kFirstIngredient) return Sj(kNames[item - 1]);
  if (item < csv::kItems) return Sj(u8"材料") + std::to_string(item - kFirstIngredient + 1);
  return Sj(u8"備考");
}

// Row 24 cannot show a character Shift-JIS has no code for: it is named by its code point.
std::string Unconvertible(const csv::Unconvertible& bad) {
  char code[16];
  if (bad.malformed) {
    std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned>(bad.code));
    return Sj(u8"UTF-8 として読めないバイト ") + code + ".";
  }
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(bad.code));
  return Sj(u8"Shift-JIS にない文字 ") + code + ".";
}

// A walk through the table reads every record, a find per dish only the listed ones but at
// about one and a half times the cost of each: the walk wins once the list holds about two
// thirds of the table.
bool WalkPays(size_t listed, int records) { return listed * 3 >= static_cast<size_t>(records) * 2; }

Status Refusal(const std::string& what) { return Status::Error(what + Sj(u8" 何も入力しません.")); }

}  // namespace

CsvImport ImportCsv(DishTable& table, std::string_view bytes, int dish_limit) {
  if (table.CurrentIndexName() != "Normal") table.SetIndex("Normal");
  // Dishes go in as they are read; a fault leaves before Commit, and the transaction takes
  // back every dish already inserted. It begins before the highest number is read: another
  // writer (the sqlite3 shell) cannot add a dish between, so no number is given twice.
  DishTable::Transaction work(table);
  table.MoveLast();
  int highest = 0, check = 0;
  if (!table.AtEnd()) {
    const Dish last = table.Read();
    highest = last.number;
    check = last.check;
  }
  const int before = table.Count();
  // New numbers start clean of rows another tool left for them.
  ForgetStaleAboveHighest(table);
  CookingLog log(table);

  CsvImport result;
  const csv::Encoding encoding = csv::DetectEncoding(bytes);
  std::string_view text = bytes.substr(encoding.skip);
  // The old system's text reads ended at the end-of-file byte, whatever an editor put after
  // it; more end marks and line ends after it are no loss worth telling.
  if (const size_t end = text.find('\x1A'); end != std::string_view::npos) {
    result.unread_after_end = text.find_first_not_of("\r\n\x1A", end) != std::string_view::npos;
    text = text.substr(0, end);
  }

  // The items of the dish being read (views into the file), each with the line it came from.
  // Line ends are no boundary: a dish may take items from several lines.
  constexpr size_t kItems = csv::kItems;
  std::array<csv::Item, kItems> items;
  std::array<int, kItems> item_lines;
  size_t waiting = 0;
  // What the items stand for, where that is not their bytes in the file (doubled quotes made
  // one, UTF-8 made Shift-JIS); kept from dish to dish, so a dish allocates nothing.
  std::array<std::string, kItems> values;
  std::array<std::string_view, kItems> views;
  std::string converted;
  Dish d;

  // Makes the next dish of the file from the n waiting items and inserts it; false when the
  // file is refused.
  auto take = [&](size_t n) {
    const int k = result.dishes + 1;
    if (before + k > dish_limit) {
      result.status = Refusal(Place(k, item_lines[0]) + Sj(u8"で献立が ") +
                              std::to_string(dish_limit) + Sj(u8" 件を超えます."));
      return false;
    }
    if (highest + k > kMaxInt) {
      result.status = Refusal(Place(k, item_lines[0]) + Sj(u8"で献立の番号が 32767 を超えます."));
      return false;
    }
    for (size_t i = 0; i < n; ++i) {
      views[i] = csv::ItemValue(items[i], values[i]);
      if (!encoding.utf8 || std::all_of(views[i].begin(), views[i].end(),
                                        [](char c) { return static_cast<uint8_t>(c) < 0x80; }))
        continue;
      converted.clear();
      csv::Unconvertible bad;
      if (!csv::Utf8ToSjis(views[i], converted, bad)) {
        result.status = Refusal(std::to_string(k) + Sj(u8"件目の") + ItemName(static_cast<int>(i) + 1) +
                                ": " + Unconvertible(bad));
        return false;
      }
      values[i].swap(converted);
      views[i] = values[i];
    }
    const csv::ItemFault fault = csv::FillDish(std::span(views).first(n), d);
    if (fault.fault != csv::NumberFault::kNone) {
      const std::string at = Place(k, item_lines[static_cast<size_t>(fault.item) - 1]) + Sj(u8"の") +
                             ItemName(fault.item);
      result.status = Refusal(at + (fault.fault == csv::NumberFault::kNotDecimal
                                        ? Sj(u8"が数値ではありません.")
                                        : Sj(u8"が -32768～32767 の外です.")));
      return false;
    }
    d.number = highest + k;
    d.check = check;
    table.InsertNormalized(d);  // FillDish fitted the texts
    log.Add(d.number, d.hizuke);
    ++result.dishes;
    return true;
  };
  auto refused = [&] {
    result.dishes = 0;
    return result;
  };

  int line_number = 0;
  for (size_t pos = 0; pos < text.size();) {
    const LineSpan span = DosLineAt(text, pos);
    const std::string_view line = text.substr(pos, span.end - pos);
    pos = span.next;
    ++line_number;
    // A line of nothing but commas would make a dish with a blank name, which the entry form
    // refuses; it is taken as the blank line it looks like.
    if (csv::AllItemsBlank(line)) continue;
    for (size_t at = 0; at != std::string_view::npos;) {
      at = csv::ReadItem(line, at, items[waiting]);
      item_lines[waiting] = line_number;
      if (++waiting == kItems) {
        if (!take(kItems)) return refused();
        waiting = 0;
      }
    }
  }
  // The file ended inside a dish: its missing items are empty.
  if (waiting > 0 && !take(waiting)) return refused();
  work.Commit();
  return result;
}

CsvExport ExportCsv(DishTable& table, const std::vector<int>& numbers) {
  std::string content;
  CsvExport out = ExportCsv(table, numbers, [&](std::string_view piece) {
    content += piece;
    return true;
  });
  out.content = std::move(content);
  return out;
}

CsvExport ExportCsv(DishTable& table, const std::vector<int>& numbers, const PieceWriter& give) {
  constexpr size_t kPiece = 64u << 10;
  CsvExport out;
  std::string piece;
  bool taken = true;  // the writer took every piece so far
  auto write = [&](const Dish& d) {
    if (!csv::AppendDishLine(d, piece)) ++out.unfaithful;
    ++out.dishes;
    if (piece.size() < kPiece) return;
    taken = give(piece);
    piece.clear();
  };
  if (table.CurrentIndexName() != "Normal") table.SetIndex("Normal");
  // One transaction for all the reads: outside one, every statement takes and drops the file
  // lock and checks the file again, which costs more than the read itself. Nothing is written.
  DishTable::Transaction reading(table);
  if (std::adjacent_find(numbers.begin(), numbers.end(), std::greater_equal<int>()) ==
          numbers.end() &&
      WalkPays(numbers.size(), table.Count())) {
    // The list as built: numbers rising. One walk in number order meets them all, and the
    // first record of each number in that order is the one a find by number gives.
    auto next = numbers.begin();
    for (table.MoveFirst(); taken && !table.AtEnd() && next != numbers.end(); table.MoveNext()) {
      const Dish d = table.Read();
      while (next != numbers.end() && *next < d.number) ++next;  // a number no record has
      // Later records of a number written already are passed over: the list has moved on.
      if (next == numbers.end() || *next != d.number) continue;
      write(d);
      ++next;
    }
  } else {
    for (const int n : numbers) {
      if (!taken) break;
      table.FindByNumber(n);
      if (!table.AtEnd()) write(table.Read());
    }
  }
  reading.Commit();
  if (taken && !piece.empty()) give(piece);
  return out;
}

}  // namespace store
