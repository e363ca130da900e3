/*
 * Lets the user pick a genre, book or ingredient from its list, and adds a saved dish's unknown
 * texts to those lists. Both paths start at Load, which fills a MasterList from the file.
 * Selection only copies an entry into the caller's field. Registration wraps its edit in a
 * callback for SaveChanged, which may run it again on a list read anew, so the answers from
 * AskToRegister are kept outside that callback.
 */
#include "edit/master_select.h"

#include <optional>
#include <vector>

#include "edit/master_learning.h"
#include "tui/pick_list.h"
#include "text/sjis.h"
#include "text/text.h"
#include "tui/window.h"

namespace edit {

namespace {

using text::sjis::Sj;

struct MasterTexts {
  std::u8string_view selection_title, empty_message, registration_title;
};

const MasterTexts& TextsOf(Master m) {
  static const MasterTexts janru{u8"10 [ｼﾞｬﾝﾙ選択]", u8"ジャンルが登録されていません.", u8"10 未登録ｼﾞｬﾝﾙ"};
  static const MasterTexts book{u8"10 [ﾌﾞｯｸ選択]", u8"ブックが登録されていません.", u8"10 未登録ﾌﾞｯｸ"};
  static const MasterTexts zairyou{u8"10 [材料選択]", u8"材料が登録されていません.", u8"10 未登録材料"};
  switch (m) {
    case Master::kJanru: return janru;
    case Master::kBook: return book;
    case Master::kZairyou: break;
  }
  return zairyou;
}

constexpr int kMessageRow = 24, kWindowTop = 4, kRowLimit = 12;

// Loads the list; a file that cannot be read is reported here and gives false.
bool Load(session::Program& p, const std::string& file, store::MasterKind kind, store::MasterList& list) {
  const store::Status st = session::LoadMaster(p, file, kind, list);
  if (!st.ok()) p.msg.Acknowledge(st.message(), kMessageRow);
  // An unusable list gives false even when the read itself succeeded, and then nothing is
  // acknowledged here. The callers stop on false, so such a list is neither shown nor written
  // back.
  return st.ok() && !list.unusable;
}
bool Load(session::Program& p, Master m, store::MasterList& list) {
  return Load(p, FileOf(p, m), KindOf(m), list);
}

struct Place {
  int row, col;
};

// Where ingredient i (1-6) stands in the detail area: three to a row, rows 21 and 22.
Place ZairyouPlace(int i) {
  // i counts from 1: ingredient 5 is on row 22, and (5 - 1) % 3 = 1 picks column 30.
  static constexpr int kCols[] = {7, 30, 53};
  return {i <= 3 ? 21 : 22, kCols[(i - 1) % 3]};
}

void ShowField(session::Program& p, Place at, const std::string& text, bool highlighted) {
  const auto& slot = p.palette.slot;
  if (highlighted)
    p.con.Colour(slot[0], slot[6]);
  else
    p.con.Colour(slot[7], slot[0]);
  p.con.Locate(at.row, at.col);
  p.con.Print(text);
}

// The question about one unknown text, with the field it comes from highlighted meanwhile.
// Only the first item registers; the second, and ESC, decline.
bool AskToRegister(session::Program& p, Master m, Place at, const std::string& text) {
  ShowField(p, at, text, true);
  const std::vector<std::string> items = {Sj(u8"   登 録 す る      "), Sj(u8"   登 録 し な い   ")};
  p.msg.AlarmBeep();
  p.windows.Open(static_cast<int>(items.size()), kWindowTop, 0, static_cast<int>(items[0].size()), false,
                 "ze", 0, kRowLimit);
  const tui::PickResult r =
      tui::RunPickList(p.windows, p.msg, items, items, Sj(TextsOf(m).registration_title), Sj(u8"01ESC:ｸﾛｰｽﾞ "));
  p.windows.Close();
  ShowField(p, at, text, false);
  // Testing for the second item, not for RET, lets the space bar register too when it ends the
  // list on the first item.
  return r.ending != 'e' && r.index != 2;
}

bool Learning(const session::Program& p) { return p.settings.learn == "ON"; }

void RegisterGenreOrBook(session::Program& p, Master m, Place at, const std::string& text) {
  if (IsBlank(text)) return;
  store::MasterList list(KindOf(m));
  if (!Load(p, m, list)) return;
  // A list read anew after someone else changed it gets the answer already given.
  std::optional<bool> answer;
  auto ask = [&] {
    // RegisterInList asks only when the text is missing and there is room, so the answer can still
    // be unset on a later pass; the question then comes up for the first time.
    if (!answer) answer = AskToRegister(p, m, at, text);
    return *answer;
  };
  SaveChanged(p, FileOf(p, m), list, [&](store::MasterList& l) {
    RegisterInList(l.entries, static_cast<size_t>(l.capacity), text, Learning(p), ask);
  });
}

}  // namespace

void SaveChanged(session::Program& p, const std::string& file, store::MasterList& list,
                 const std::function<void(store::MasterList&)>& change, bool delete_when_empty) {
  for (;;) {
    // The first pass works on the list as the caller hands it over, later ones on the file's new
    // contents. A caller whose list already holds its edits must change nothing on the first pass.
    change(list);
    const store::Status st = delete_when_empty && list.count() == 0 ? store::DeleteMasterList(file, list)
                                                                     : store::SaveMasterList(file, list);
    if (st.ok()) return;
    p.msg.Acknowledge(st.message(), kMessageRow);
    // Only a file changed by someone else is worth another round; after other failures the loop
    // could repeat the same save and message without end.
    if (!st.changed_on_disk()) return;
    const store::MasterKind kind{list.capacity, list.width};
    if (!Load(p, file, kind, list)) return;
  }
}

store::MasterKind KindOf(Master m) {
  switch (m) {
    case Master::kJanru: return store::kJanruKind;
    case Master::kBook: return store::kBookKind;
    case Master::kZairyou: break;
  }
  return store::kZairyouKind;
}

const std::string& FileOf(const session::Program& p, Master m) {
  switch (m) {
    case Master::kJanru: return p.settings.janru_file;
    case Master::kBook: return p.settings.book_file;
    case Master::kZairyou: break;
  }
  return p.settings.zairyou_file;
}

bool SelectFromMaster(session::Program& p, Master m, std::string& field) {
  store::MasterList list(KindOf(m));
  if (!Load(p, m, list)) return false;
  if (list.entries.empty()) {
    p.msg.Acknowledge(Sj(TextsOf(m).empty_message), kMessageRow);
    return false;
  }
  std::vector<std::string> entries;
  entries.reserve(list.entries.size());
  // Trimmed and fitted whole: a long line cut inside a character ends in a blank, as the dish
  // saved with it does, so the chosen text still equals the stored field.
  for (const std::string& e : list.entries) entries.push_back(text::FitWhole(text::Trim(e), list.width));

  p.windows.Open(list.count(), kWindowTop, 0, list.width, true, "ze", 0, kRowLimit);
  const tui::PickResult r =
      tui::RunPickList(p.windows, p.msg, entries, entries, Sj(TextsOf(m).selection_title), Sj(u8"01ESC:ｸﾛｰｽﾞ"));
  p.windows.Close();
  if (r.ending == 'e') return false;
  // r.index counts from 1 and ESC has already returned, so choosing the third entry reads
  // entries[2], the fitted copy and not the file's line.
  field = entries[static_cast<size_t>(r.index - 1)];
  return true;
}

void RegisterUnknownJanru(session::Program& p, const std::string& janru) {
  RegisterGenreOrBook(p, Master::kJanru, {19, 45}, janru);
}

void RegisterUnknownBook(session::Program& p, const std::string& book) {
  RegisterGenreOrBook(p, Master::kBook, {20, 7}, book);
}

void RegisterUnknownZairyou(session::Program& p,
                            const std::array<std::string, store::kIngredients>& zairyou) {
  // No blank check comes before the load, unlike for a genre or book: RegisterIngredientsInList
  // skips blanks when offering, but with learning on still moves a blank line that the file holds.
  store::MasterList list(store::kZairyouKind);
  if (!Load(p, Master::kZairyou, list)) return;
  // One answer per position, not per text: a new text in positions 1 and 4 that is declined at 1
  // is still missing at 4 and is asked about there too.
  std::array<std::optional<bool>, store::kIngredients> answers;
  auto ask = [&](int i) {
    std::optional<bool>& answer = answers[static_cast<size_t>(i - 1)];
    if (!answer) answer = AskToRegister(p, Master::kZairyou, ZairyouPlace(i), zairyou[static_cast<size_t>(i - 1)]);
    return *answer;
  };
  SaveChanged(p, FileOf(p, Master::kZairyou), list, [&](store::MasterList& l) {
    RegisterIngredientsInList(l.entries, static_cast<size_t>(l.capacity), zairyou, Learning(p), ask,
                              [&](int i) { ShowField(p, ZairyouPlace(i), zairyou[static_cast<size_t>(i - 1)], false); });
  });
}

}  // namespace edit
