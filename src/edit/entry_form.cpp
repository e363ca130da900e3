#include "edit/entry_form.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "browse/build_dish_list.h"
#include "browse/list_view.h"
#include "browse/other_writer.h"
#include "edit/form_step.h"
#include "edit/last_cooked.h"
#include "edit/master_select.h"
#include "fep/fep.h"
#include "store/cooking_log.h"
#include "store/dish.h"
#include "store/dish_side_rows.h"
#include "text/sjis.h"
#include "text/text.h"
#include "tui/line_editor.h"
#include "tui/numeric_editor.h"

namespace edit {

using session::Program;
using text::sjis::Sj;

namespace {

enum class Kind { kText, kNumber };
// The master list a field chooses from on HELP.
enum class Pick { kNone, kJanru, kBook, kZairyou };

// One field of the form: where it stands in the detail area, how it is edited, its prompt.
struct FieldSpec {
  int row, col, width;
  Kind kind;
  Pick pick;
  const char8_t* keys;
  const char8_t* prompt;
};

const std::array<FieldSpec, kFields>& Fields() {
  constexpr session::FieldWidths w;
  static const std::array<FieldSpec, kFields> fields = {{
      {19, 7, w.name, Kind::kText, Pick::kNone, u8"zeuodpntrl", u8"10 調理の名前を入力します. ←:データ複写"},
      {19, 45, w.janru, Kind::kText, Pick::kJanru, u8"zeuodpntlh", u8"10 調理のｼﾞｬﾝﾙを入力します. [HELP]選択入力"},
      {20, 7, w.book, Kind::kText, Pick::kBook, u8"zeuodpntlh", u8"10 調理の本の名前を入力します. [HELP]選択入力"},
      {20, 45, w.page, Kind::kNumber, Pick::kNone, u8"zeuodpntl", u8"10 調理の本のﾍﾟｰｼﾞを入力します."},
      {20, 56, w.jikan, Kind::kNumber, Pick::kNone, u8"zeuodpntl", u8"10 調理時間を分単位で入力します."},
      {20, 66, w.cal, Kind::kNumber, Pick::kNone, u8"zeuodpntl", u8"10 調理のｶﾛﾘｰを入力します."},
      {21, 7, w.zairyou, Kind::kText, Pick::kZairyou, u8"zeuodpntlh", u8"10 調理の材料を入力します. [HELP]選択入力"},
      {21, 30, w.zairyou, Kind::kText, Pick::kZairyou, u8"zeuodpntlh", u8"10 調理の材料を入力します. [HELP]選択入力"},
      {21, 53, w.zairyou, Kind::kText, Pick::kZairyou, u8"zeuodpntlh", u8"10 調理の材料を入力します. [HELP]選択入力"},
      {22, 7, w.zairyou, Kind::kText, Pick::kZairyou, u8"zeuodpntlh", u8"10 調理の材料を入力します. [HELP]選択入力"},
      {22, 30, w.zairyou, Kind::kText, Pick::kZairyou, u8"zeuodpntlh", u8"10 調理の材料を入力します. [HELP]選択入力"},
      {22, 53, w.zairyou, Kind::kText, Pick::kZairyou, u8"zeuodpntlh", u8"10 調理の材料を入力します. [HELP]選択入力"},
      {23, 7, w.memo, Kind::kText, Pick::kNone, u8"zeuodpntl", u8"10 備考があったら入力します."},
  }};
  return fields;
}

// The current-dish field the form edits as field i.
std::string& FieldText(Program& p, int i) {
  session::DetailFields& c = p.detail;
  switch (i) {
    case kName: return c.name;
    case kJanru: return c.janru;
    case kBook: return c.book;
    case kPage: return c.page;
    case kJikan: return c.jikan;
    case kCal: return c.cal;
    case kMemo: return c.memo;
    default: return c.zairyou[static_cast<size_t>(i - kFirstIngredient)];
  }
}

// The stored values the numeric fields were filled from, and whether each still shows them
// as offered. The detail area shows only the last digits of page, time and calories, so a
// value written by other means (page 12345, calories -20) must not be replaced by what the
// field happens to show when the user never touched it.
struct Source {
  std::optional<store::Dish> dish;
  std::array<bool, 3> untouched{};  // page, time, calories

  void Set(std::optional<store::Dish> d) {
    dish = std::move(d);
    untouched.fill(dish.has_value());
  }
};

// A field's value as the record stores it (the editor admits digits only, so this clamps
// nothing a user typed).
int FieldValue(std::string_view text) {
  return static_cast<int>(std::clamp<long>(tui::DecimalValue(text), store::kMinInt, store::kMaxInt));
}

int StoredValue(const store::Dish& d, int field) {
  return field == kPage ? d.page : field == kJikan ? d.jikan : d.cal;
}

void ShowPrompt(Program& p, const FieldSpec& f) {
  p.msg.ShowMessage(Sj(f.prompt), 24, p.palette.slot[7], p.palette.slot[4]);
}

// Runs the field's editor, with the input front end on around a Japanese text field.
char EditField(Program& p, const FieldSpec& f, std::string& text) {
  const tui::Field place{f.row, f.col, f.width, 0, 6};
  const std::string& keys = Sj(f.keys);
  if (f.kind == Kind::kNumber) return tui::EditNumber(p.con, place, text, keys);
  fep::FepOn(p);
  const char letter = tui::EditLine(p.con, place, text, keys);
  fep::FepOff(p);
  return letter;
}

// An accepted field is shown as it now stands; the genre's place also shows the date, which
// the form does not edit.
void ShowAccepted(Program& p, const FieldSpec& f, int field, const std::string& text) {
  p.con.Colour(7);
  p.con.Locate(f.row, f.col);
  p.con.Print(text);
  if (field == kJanru) {
    p.con.Locate(19, 72);
    p.con.Print(p.detail.hizuke);
  }
}

// Numeric fields are offered left-aligned, and a value of 0 as an empty field.
void PrepareNumber(std::string& text, int width) {
  if (FieldValue(text) == 0) text.assign(static_cast<size_t>(width), ' ');
  text = text::AlignLeft(text, width);
}

bool Choose(Program& p, Pick pick, std::string& text) {
  switch (pick) {
    case Pick::kJanru: return SelectFromMaster(p, Master::kJanru, text);
    case Pick::kBook: return SelectFromMaster(p, Master::kBook, text);
    case Pick::kZairyou: return SelectFromMaster(p, Master::kZairyou, text);
    case Pick::kNone: break;
  }
  return false;
}

store::Dish BuildRecord(Program& p, int number, const Source& src) {
  const session::DetailFields& c = p.detail;
  store::Dish d;
  d.number = number;
  d.mizoran = c.name;
  d.janru = c.janru;
  d.book = c.book;
  const auto value = [&](int field, const std::string& text) {
    const size_t k = static_cast<size_t>(field - kPage);
    return src.dish && src.untouched[k] ? StoredValue(*src.dish, field) : FieldValue(text);
  };
  d.page = value(kPage, c.page);
  d.jikan = value(kJikan, c.jikan);
  d.cal = value(kCal, c.cal);
  for (int i = 1; i <= store::kIngredients; ++i) d.SetIngredient(i, c.zairyou[static_cast<size_t>(i - 1)]);
  d.hizuke = c.hizuke;
  d.memo = c.memo;
  d.check = 0;
  d.Normalize();
  return d;
}

void Leave(Program& p) {
  p.msg.ClearLines(24, 24);
  browse::DrawListRows(p);
  fep::FepOff(p);
}

// Registers the unknown master entries the fields name, then inserts the dish under a new
// number or writes it over the row it was read from (target), the list back where it stood.
void SaveDish(Program& p, EntryMode mode, const Source& src, const std::optional<store::DishRow>& target,
              session::ListPosition remembered) {
  p.con.Colour(7);
  p.con.Locate(23, 7);
  p.con.Print(p.detail.memo);
  p.msg.ClearLines(24, 24);
  RegisterUnknownJanru(p, p.detail.janru);
  RegisterUnknownBook(p, p.detail.book);
  RegisterUnknownZairyou(p, p.detail.zairyou);
  p.msg.ClearLines(24, 24);

  if (mode == EntryMode::kNew) {
    // The number is taken as the dish goes in; 0 when another program has used up the
    // numbers meanwhile, and the check before the next dish says so. A copied dish brings its
    // date, which starts its own history.
    const store::Dish d = BuildRecord(p, 0, src);
    int number = 0;
    browse::WriteOrAskAgain(p, [&] {
      store::DishTable::Transaction work(*p.table);
      store::ForgetStaleAboveHighest(*p.table);
      number = p.table->InsertNext(d);
      if (number != 0) store::CookingLog(*p.table).Add(number, d.hizuke);
      work.Commit();
    });
    if (number != 0) p.list.AppendAndShowLast(number);
    p.record_count = p.table->Count();
    browse::DrawListRows(p);
  } else {
    p.list = session::ListCursor(p.list.numbers(), remembered);
    // The date the ← copy brought in joins the dish's history as the new dish's does.
    const store::CookedEntry entry{.read = *target,
                                   .record = BuildRecord(p, target->dish.number, src),
                                   .only_a_new_date = true};
    WriteCooked(p, {&entry, 1});
    p.record_count = p.table->Count();
  }
}

// One dish from its first field to its saving. False when the user left the form with ESC.
bool EnterOneDish(Program& p, EntryMode mode) {
  const auto& fields = Fields();
  const session::ListPosition remembered = p.list.position();
  Source src;
  // The dish a modify writes: the row read here, whatever the list shows by the time of the
  // save or the ← copy brings into the fields.
  std::optional<store::DishRow> target;
  if (mode == EntryMode::kNew) {
    p.detail = browse::DetailOf(nullptr, p.widths);
  } else {
    target = browse::DishUnderCursor(p);
    if (!target) return false;  // gone; the list has been built again
    // The fields of this read, so what is saved is what was read and then edited.
    p.detail = browse::DetailOf(&target->dish, p.widths);
    src.Set(target->dish);
  }
  browse::DrawDetailArea(p);

  int i = kName;
  for (;;) {
    const FieldSpec& f = fields[static_cast<size_t>(i)];
    std::string& text = FieldText(p, i);
    ShowPrompt(p, f);
    if (f.kind == Kind::kNumber) PrepareNumber(text, f.width);
    const std::string offered = f.kind == Kind::kNumber ? text::AlignRight(text, f.width) : text;
    const char letter = EditField(p, f, text);
    if (f.kind == Kind::kNumber && text != offered) src.untouched[static_cast<size_t>(i - kPage)] = false;

    FormStep step = StepForm(i, letter, text::Trim(text).empty());
    switch (step.action) {
      case FormAction::kMoveList:
        browse::HandleListCursorKey(p, std::string(1, letter));
        continue;
      case FormAction::kLeave:
        return false;
      case FormAction::kCopyShown: {
        // Copies the highlighted dish, every field and its date included.
        const std::optional<store::DishRow> shown = browse::RefreshCurrentDish(p);
        src.Set(shown ? std::optional(shown->dish) : std::nullopt);
        continue;
      }
      case FormAction::kChoose: {
        const bool chosen = Choose(p, f.pick, text);
        browse::RedrawListFrame(p);
        if (!chosen) continue;
        step = StepForm(i, '\r', text::Trim(text).empty());
        break;
      }
      case FormAction::kGoTo:
      case FormAction::kSave:
        break;
    }
    const bool back = letter == 'l';
    if (!back) ShowAccepted(p, f, i, text);
    if (step.action == FormAction::kSave) break;
    i = step.field;
  }

  SaveDish(p, mode, src, target, remembered);
  return true;
}

}  // namespace

void EditDish(Program& p, EntryMode mode) {
  if (mode == EntryMode::kModify) {
    if (p.list.empty()) return;
    EnterOneDish(p, mode);
    Leave(p);
    return;
  }
  for (;;) {
    // Numbers are 16-bit: after 32767 only a sort and renumber makes room again.
    if (p.table->Count() + 1 > session::kDishLimit || p.table->HighestNumber() >= store::kMaxInt) {
      p.msg.Acknowledge(Sj(u8"これ以上入力できません."), 24);
      break;
    }
    if (!EnterOneDish(p, mode)) break;
  }
  Leave(p);
}

session::Outcome NewDishes(Program& p) {
  EditDish(p, EntryMode::kNew);
  return session::Outcome::kRedrawFrame;
}
session::Outcome ModifyDish(Program& p) {
  EditDish(p, EntryMode::kModify);
  return session::Outcome::kRedrawFrame;
}

}  // namespace edit
