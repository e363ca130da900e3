// The CSV import of csv_table.h: the records of a file made into dishes, through the columns
// its header names or the old system's fixed order, all of them in one transaction.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "store/cooking_log.h"
#include "store/csv.h"
#include "store/csv_columns.h"
#include "store/csv_table.h"
#include "store/csv_values.h"
#include "store/dish_side_rows.h"
#include "text/sjis.h"
#include "text/text.h"

namespace store {
namespace {

using csv::Column;
using text::sjis::Sj;

// Row 24 shows a refusal after "[RET:確認] ", in the 69 columns left.
constexpr size_t kMessageRoom = 69;

// The place of a dish in the file, as the messages name it: "12件目(25行目)".
std::string Place(int dish, int line) {
  return std::to_string(dish) + Sj(u8"件目(") + std::to_string(line) + Sj(u8"行目)");
}

// A field as the detail area labels it: "ﾍﾟｰｼﾞ", "材料2".
std::string FieldName(Column c) {
  switch (c) {
    case Column::kName: return Sj(u8"献立");
    case Column::kJanru: return Sj(u8"ｼﾞｬﾝﾙ");
    case Column::kBook: return Sj(u8"ﾌﾞｯｸ");
    case Column::kPage: return Sj(u8"ﾍﾟｰｼﾞ");
    case Column::kJikan: return Sj(u8"時間");
    case Column::kCal: return Sj(u8"ｶﾛﾘｰ");
    case Column::kHizuke: return Sj(u8"最終");
    case Column::kMemo: return Sj(u8"備考");
    case Column::kZairyouList: return Sj(u8"材料");
    default: break;
  }
  return Sj(u8"材料") + std::to_string(static_cast<int>(c) - static_cast<int>(Column::kZairyou1) + 1);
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

// A refusal that fits row 24: before, the item's text as the file has it (may be empty), after,
// and " 何も入力しません.". Where it would not fit, the quoted text is cut with "…" first, then
// the closing words are left out.
Status Refusal(const std::string& before, std::string_view quoted = {}, std::string_view after = {}) {
  const std::string& closing = Sj(u8" 何も入力しません.");
  const std::string& ellipsis = Sj(u8"…");
  auto message = [&](std::string_view q, bool cut, bool close) {
    std::string m = before;
    m += q;
    if (cut) m += ellipsis;
    m += after;
    if (close) m += closing;
    return m;
  };
  for (const bool close : {true, false}) {
    std::string whole = message(quoted, false, close);
    if (whole.size() <= kMessageRoom) return Status::Error(std::move(whole));
    const size_t fixed = message("", true, close).size();
    if (!quoted.empty() && fixed < kMessageRoom) {
      const std::string_view part = text::CutWhole(quoted, static_cast<int>(kMessageRoom - fixed));
      if (!part.empty()) return Status::Error(message(part, true, close));
    }
  }
  return Status::Error(message(quoted, false, false));
}

// An item's text in a message: without its blanks, control bytes shown as blanks.
std::string Quoted(std::string_view value) {
  std::string out = text::Trim(value);
  for (char& c : out)
    if (static_cast<uint8_t>(c) < 0x20) c = ' ';
  return out;
}

// A UTF-8 text for a message, a character Shift-JIS lacks shown as '?'.
std::string ShownSjis(std::string_view utf8) {
  std::string out;
  for (size_t pos = 0; pos < utf8.size();) {
    const size_t at = pos;
    const std::optional<char32_t> cp = text::sjis::DecodeUtf8(utf8, pos);
    const std::string sjis = cp ? text::sjis::FromUnicode(*cp) : "";
    if (!cp) pos = at + 1;
    out += sjis.empty() ? "?" : sjis;
  }
  return out;
}

bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; });
}

// Told every field of the dishes that go into the lists, most of them ingredients of 20
// blanks: compared eight bytes at a time.
bool IsBlankField(std::string_view s) {
  constexpr uint64_t kBlanks = 0x2020202020202020u;
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, s.data() + i, sizeof w);
    if (w != kBlanks) return false;
  }
  for (; i < s.size(); ++i)
    if (s[i] != ' ') return false;
  return true;
}

// The texts of one master list that the new dishes use, each once, in order of first use.
// Told every janru, book and ingredient of every dish: a table of places in out, open
// addressed, with a hash of eight bytes at a time, finds the ones already there.
class Used {
 public:
  explicit Used(std::vector<std::string>& out) : out_(out) {}
  void Note(std::string_view field) {
    if (IsBlankField(field)) return;
    if (2 * (out_.size() + 1) > places_.size()) Grow();
    const size_t mask = places_.size() - 1;
    for (size_t i = Hash(field) & mask;; i = (i + 1) & mask) {
      const uint32_t at = places_[i];
      if (at == kFree) {
        places_[i] = static_cast<uint32_t>(out_.size());
        out_.emplace_back(field);
        return;
      }
      if (out_[at] == field) return;
    }
  }

 private:
  static constexpr uint32_t kFree = UINT32_MAX;

  static size_t Hash(std::string_view s) {
    uint64_t h = 0x9E3779B97F4A7C15u ^ s.size();
    size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
      uint64_t w;
      std::memcpy(&w, s.data() + i, sizeof w);
      h = (h ^ w) * 0xFF51AFD7ED558CCDu;
      h ^= h >> 32;
    }
    uint64_t w = 0;
    std::memcpy(&w, s.data() + i, s.size() - i);
    h = (h ^ w) * 0xC4CEB9FE1A85EC53u;
    return static_cast<size_t>(h ^ (h >> 29));
  }

  void Grow() {
    places_.assign(std::max<size_t>(64, places_.size() * 2), kFree);
    const size_t mask = places_.size() - 1;
    for (size_t k = 0; k < out_.size(); ++k) {
      size_t i = Hash(out_[k]) & mask;
      while (places_[i] != kFree) i = (i + 1) & mask;
      places_[i] = static_cast<uint32_t>(k);
    }
  }

  std::vector<std::string>& out_;
  std::vector<uint32_t> places_;
};

class Importer {
 public:
  // The text of source from offset start to end, read piece bytes at a time.
  Importer(DishTable& table, TextSource& source, uint64_t start, uint64_t end, size_t piece, bool utf8,
           int dish_limit, CsvImport& result)
      : table_(table), source_(source), end_(end), piece_(piece), records_(source, start, end, piece), utf8_(utf8),
        dish_limit_(dish_limit), result_(result), log_(table), janru_(result.janru), book_(result.book),
        zairyou_(result.zairyou) {}

  // Adds every dish of the text; false, with the result's status set, when the file is refused.
  bool Run();

 private:
  using Slots = std::array<csv::Item, csv::kColumnKinds>;

  // Makes the dish of the items read and adds it.
  bool Read();
  void TellHeader(csv::HeaderColumns& header, const csv::Item& item, bool blank);
  void TakeHeader(csv::HeaderColumns& header);
  // What the item of column c stands for, in Shift-JIS (empty when the line has no such
  // item); false when it holds a character Shift-JIS has none for.
  bool Value(Column c, std::string_view& out);
  bool Text(Column c, std::string& field, int width);
  bool Number(Column c, csv::Unit unit, int& field);
  bool Date();
  bool Ingredients();
  // How a date of five digits reads in this file; decided at the first one met.
  csv::FiveDigits FiveRule(std::string_view date);
  bool SixDigitDateFollows();
  bool Refuse(Status why) {
    result_.status = std::move(why);
    return false;
  }
  int line_of(Column c) const { return slots_[static_cast<size_t>(c)].line; }

  DishTable& table_;
  TextSource& source_;
  uint64_t end_;
  size_t piece_;
  csv::RecordReader records_;
  bool utf8_;
  int dish_limit_;
  CsvImport& result_;
  CookingLog log_;
  int highest_ = 0, check_ = 0, before_ = 0;

  std::vector<Column> columns_;  // empty until the first line has been read
  bool header_ = false;
  std::vector<bool> unnamed_held_;  // per column: one without a name held something
  std::vector<csv::HeaderColumns::Named> unused_;
  std::optional<csv::FiveDigits> five_;
  bool six_seen_ = false;

  // The items of the line being read, by the column they hold; an item of line 0 is none.
  Slots slots_;
  int dish_ = 0;  // the place of the dish being made, from 1
  int record_line_ = 0;
  // What the items stand for, where that is not their bytes in the file (doubled quotes made
  // one, line ends blanks, UTF-8 made Shift-JIS); kept from dish to dish, so a dish allocates
  // nothing.
  std::array<std::string, csv::kColumnKinds> values_;
  std::string converted_;
  Dish d_;
  unsigned filled_ = 0;  // the ingredients of d_ whose item was not empty, a bit each
  Used janru_, book_, zairyou_;
};

bool Importer::Run() {
  table_.MoveLast();
  if (!table_.AtEnd()) {
    const Dish last = table_.Read();
    highest_ = last.number;
    check_ = last.check;
  }
  before_ = table_.Count();
  // New numbers start clean of rows another tool left for them.
  ForgetStaleAboveHighest(table_);

  while (records_.NextRecord()) {
    const int line = records_.record_line();
    slots_.fill(csv::Item{});
    // Until a line has held something, each line may be the header: its items are told to
    // the header one by one (a line of a million commas keeps no million texts), and kept in
    // the old system's columns in case it is the first dish.
    std::optional<csv::HeaderColumns> header;
    if (columns_.empty()) header.emplace();
    static const std::vector<Column> kFixed = csv::FixedColumns();
    const std::vector<Column>& columns = header ? kFixed : columns_;
    size_t count = 0;
    bool any_text = false, any_taken = false;
    csv::Item item;
    while (records_.NextItem(item)) {
      if (item.unclosed) return Refuse(Refusal(Place(dish_ + 1, item.line) + Sj(u8"の \" が閉じていません.")));
      const bool blank = csv::IsBlankItem(item);
      any_text |= !blank;
      if (header) TellHeader(*header, item, blank);
      const Column c = count < columns.size() ? columns[count] : Column::kNone;
      if (c > Column::kUnnamed) {
        slots_[static_cast<size_t>(c)] = item;
        any_taken |= !blank;
      } else if (c == Column::kUnnamed && !blank) {
        unnamed_held_[count] = true;
      }
      ++count;
    }
    if (!any_text) continue;
    if (header) {
      if (header->is_header()) {
        TakeHeader(*header);
        continue;
      }
      columns_ = kFixed;
    }
    ++dish_;
    record_line_ = line;
    if (count > columns_.size()) {
      const std::string limit = header_ ? Sj(u8"(見出しは ") + std::to_string(columns_.size()) + Sj(u8" 列).")
                                        : Sj(u8"(14 個まで).");
      return Refuse(Refusal(Place(dish_, line) + Sj(u8"の項目が ") + std::to_string(count) + Sj(u8" 個あります") +
                            limit));
    }
    // A line that holds something only in the columns left out would make a dish of nothing.
    if (!any_taken) {
      --dish_;
      continue;
    }
    if (!Read()) return false;
  }
  for (size_t i = 0; i < unnamed_held_.size(); ++i)
    if (unnamed_held_[i]) unused_.emplace_back(i, csv::ColumnLetters(i));
  std::stable_sort(unused_.begin(), unused_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [index, name] : unused_) result_.unused_columns.push_back(std::move(name));
  return true;
}

void Importer::TellHeader(csv::HeaderColumns& header, const csv::Item& item, bool blank) {
  if (blank) {
    header.AddBlank();
    return;
  }
  std::string_view name = csv::ItemValue(item, values_[0]);
  if (!utf8_ || IsAscii(name)) {
    header.Add(name, Quoted(name));
    return;
  }
  converted_.clear();
  csv::Unconvertible bad;
  if (csv::Utf8ToSjis(name, converted_, bad)) {
    header.Add(converted_, Quoted(converted_));
  } else {
    header.Add("?", Quoted(ShownSjis(name)));
  }
}

void Importer::TakeHeader(csv::HeaderColumns& header) {
  header_ = true;
  columns_ = header.Columns();
  unnamed_held_.assign(columns_.size(), false);
  unused_ = header.unused();
}

bool Importer::Value(Column c, std::string_view& out) {
  const size_t k = static_cast<size_t>(c);
  const csv::Item& item = slots_[k];
  out = {};
  if (item.line == 0) return true;
  // Most items are their bytes in the file: no call to make them so.
  out = !item.doubled_quotes && !item.line_ends ? item.text : csv::ItemValue(item, values_[k]);
  if (!utf8_ || IsAscii(out)) return true;
  converted_.clear();
  csv::Unconvertible bad;
  if (!csv::Utf8ToSjis(out, converted_, bad))
    return Refuse(Refusal(Place(dish_, item.line) + Sj(u8"の") + FieldName(c) + ": " + Unconvertible(bad)));
  values_[k].swap(converted_);
  out = values_[k];
  return true;
}

bool Importer::Text(Column c, std::string& field, int width) {
  std::string_view v;
  if (!Value(c, v)) return false;
  field.assign(v);
  text::FitInPlace(field, static_cast<size_t>(width));
  return true;
}

bool Importer::Number(Column c, csv::Unit unit, int& field) {
  std::string_view v;
  if (!Value(c, v)) return false;
  const csv::NumberFault fault = csv::ParseAmount(v, unit, field);
  if (fault == csv::NumberFault::kNone) return true;
  return Refuse(Refusal(Place(dish_, line_of(c)) + Sj(u8"の") + FieldName(c) +
                        (fault == csv::NumberFault::kNotDecimal ? Sj(u8"が数値ではありません.")
                                                                : Sj(u8"が -32768～32767 の外です."))));
}

bool Importer::Date() {
  std::string_view v;
  if (!Value(Column::kHizuke, v)) return false;
  const csv::DateFault fault = csv::ReadDate(v, FiveRule(v), d_.hizuke);
  if (fault == csv::DateFault::kNone) return true;
  const std::string at = Place(dish_, line_of(Column::kHizuke)) + Sj(u8"の最終日が");
  const char8_t* why = fault == csv::DateFault::kBefore1970   ? u8" 1970 年より前です("
                       : fault == csv::DateFault::kAfter2069 ? u8" 2069 年より後です("
                                                              : u8"読めません(";
  return Refuse(Refusal(at + Sj(why), Quoted(v), ")."));
}

csv::FiveDigits Importer::FiveRule(std::string_view date) {
  if (!header_) return csv::FiveDigits::kAsTyped;
  if (five_) return *five_;
  six_seen_ |= csv::HoldsDigits(date, 6);
  if (!csv::HoldsDigits(date, 5)) return csv::FiveDigits::kAsTyped;
  // The file decides, as a whole: a YYMMDD of six digits anywhere says that its dates are
  // YYMMDD, and a five-digit one lost its leading zero to a spreadsheet.
  five_ = six_seen_ || SixDigitDateFollows() ? csv::FiveDigits::kYymmdd : csv::FiveDigits::kDayNumber;
  return *five_;
}

bool Importer::SixDigitDateFollows() {
  const auto at = std::find(columns_.begin(), columns_.end(), Column::kHizuke);
  if (at == columns_.end()) return false;
  const size_t column = static_cast<size_t>(at - columns_.begin());
  csv::RecordReader rest(source_, records_.position(), end_, piece_);
  std::string buffer, sjis;
  while (rest.NextRecord()) {
    csv::Item item;
    for (size_t i = 0; rest.NextItem(item); ++i) {
      if (i != column) continue;
      std::string_view v = csv::ItemValue(item, buffer);
      csv::Unconvertible bad;
      if (utf8_ && !IsAscii(v)) {
        sjis.clear();
        if (!csv::Utf8ToSjis(v, sjis, bad)) break;
        v = sjis;
      }
      if (csv::HoldsDigits(v, 6)) return true;
      break;
    }
  }
  return false;
}

bool Importer::Ingredients() {
  d_.zairyou.clear();
  filled_ = 0;
  // The memo, set last, lends its buffer to each ingredient in turn.
  std::string& piece = d_.memo;
  if (slots_[static_cast<size_t>(Column::kZairyouList)].line != 0) {
    std::string_view v;
    if (!Value(Column::kZairyouList, v)) return false;
    std::array<std::string_view, kIngredients> pieces;
    const size_t n = csv::SplitIngredients(v, pieces);
    if (n > pieces.size()) ++result_.cut_ingredients;
    for (size_t i = 0; i < pieces.size(); ++i) {
      piece.assign(i < n ? pieces[i] : std::string_view());
      if (!piece.empty()) filled_ |= 1u << i;
      text::FitInPlace(piece, kIngredientWidth);
      d_.zairyou += piece;
    }
    return true;
  }
  // Whole ingredients of 20 bytes each end between two characters, so the six side by side
  // are the 120 bytes Normalize would leave.
  for (int i = 0; i < kIngredients; ++i) {
    const Column c = static_cast<Column>(static_cast<int>(Column::kZairyou1) + i);
    if (!Text(c, piece, kIngredientWidth)) return false;
    if (slots_[static_cast<size_t>(c)].line != 0 && !slots_[static_cast<size_t>(c)].text.empty()) filled_ |= 1u << i;
    d_.zairyou += piece;
  }
  return true;
}

bool Importer::Read() {
  if (before_ + dish_ > dish_limit_)
    return Refuse(Refusal(Place(dish_, record_line_) + Sj(u8"で献立が ") + std::to_string(dish_limit_) +
                          Sj(u8" 件を超えます.")));
  if (highest_ + dish_ > kMaxInt)
    return Refuse(Refusal(Place(dish_, record_line_) + Sj(u8"で献立の番号が 32767 を超えます.")));
  // Each text is fitted once, on its own: the dish comes out as Normalize would make it.
  if (!Text(Column::kName, d_.mizoran, kNameWidth) || !Text(Column::kJanru, d_.janru, kJanruWidth) ||
      !Text(Column::kBook, d_.book, kBookWidth) || !Number(Column::kPage, csv::Unit::kPage, d_.page) ||
      !Number(Column::kJikan, csv::Unit::kJikan, d_.jikan) || !Number(Column::kCal, csv::Unit::kCal, d_.cal) ||
      !Date() || !Ingredients() || !Text(Column::kMemo, d_.memo, kMemoWidth))
    return false;
  d_.number = highest_ + dish_;
  d_.check = check_;
  table_.InsertNormalized(d_);  // the texts are fitted
  log_.Add(d_.number, d_.hizuke);
  ++result_.dishes;
  janru_.Note(d_.janru);
  book_.Note(d_.book);
  const std::string_view zairyou = d_.zairyou;
  // An ingredient whose item was empty is blanks, which the list never takes.
  for (size_t i = 0; i < kIngredients; ++i)
    if (filled_ & (1u << i)) zairyou_.Note(zairyou.substr(i * kIngredientWidth, kIngredientWidth));
  return true;
}

}  // namespace

CsvImport ImportCsv(DishTable& table, TextSource& source, int dish_limit, size_t piece) {
  if (table.CurrentIndexName() != "Normal") table.SetIndex("Normal");
  CsvImport result;
  // A first reading finds the encoding and where the text ends; the second makes the dishes.
  const csv::TextExtent extent = csv::MeasureText(source, piece);
  result.unread_after_end = extent.unread_after_end;
  // Dishes go in as they are read; a refusal leaves before Commit, and the transaction takes
  // back every dish already inserted. It begins before the highest number is read: another
  // writer (the sqlite3 shell) cannot add a dish between, so no number is given twice.
  DishTable::Transaction work(table);
  Importer importer(table, source, extent.encoding.skip, extent.end, piece, extent.encoding.utf8, dish_limit, result);
  if (!importer.Run()) {
    const Status why = result.status;
    result = CsvImport{};
    result.status = why;
    return result;
  }
  work.Commit();
  return result;
}

CsvImport ImportCsv(DishTable& table, std::string_view bytes, int dish_limit, size_t piece) {
  MemorySource source(bytes);
  return ImportCsv(table, source, dish_limit, piece);
}

CsvImport ImportCsv(DishTable& table, FileSource& file, int dish_limit) {
  CsvImport refused;
  refused.status = file.status();
  if (!file.status().ok()) return refused;
  try {
    return ImportCsv(table, static_cast<TextSource&>(file), dish_limit);
  } catch (const FileSource::ReadFailed& failed) {
    // The file could not be read to its end: the transaction took back what was read of it.
    refused.status = failed.status;
    return refused;
  }
}

}  // namespace store
