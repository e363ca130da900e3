#include "edit/maintenance.h"

#include <algorithm>
#include <vector>

#include "browse/list_view.h"
#include "edit/master_select.h"
#include "fep/fep.h"
#include "tui/line_editor.h"
#include "tui/pick_list.h"
#include "text/sjis.h"
#include "text/text.h"
#include "text/whole_chars.h"
#include "tui/window.h"

namespace edit {

using text::sjis::Sj;

void ReplayEdits(std::vector<std::string>& entries, size_t capacity, const std::vector<MasterEdit>& edits) {
  for (const MasterEdit& e : edits) {
    if (e.kind == MasterEdit::kAdd) {
      if (entries.size() < capacity) entries.push_back(e.after);
      continue;
    }
    auto at = entries.end();
    const size_t old_place = static_cast<size_t>(e.index - 1);
    if (e.index >= 1 && old_place < entries.size() && entries[old_place] == e.before)
      at = entries.begin() + static_cast<long>(old_place);
    else
      at = std::find(entries.begin(), entries.end(), e.before);
    if (at == entries.end()) continue;
    if (e.kind == MasterEdit::kChange)
      *at = e.after;
    else
      entries.erase(at);
  }
}

namespace {

// The input box over the list: true when the text was changed and left with RET. The text is
// edited in a field of its own length, which callers make the entry width.
bool EditEntry(session::Program& p, std::string& text) {
  const int w = static_cast<int>(text.size());
  constexpr int kTop = 9, kLeft = 31, kRow = 10, kCol = 33;
  const int right = w + 34;
  const std::string saved = tui::SaveRect(p.con, kTop, kLeft, kTop + 2, right);
  tui::DrawFrame(p.con, p.windows.colours(), kTop, kLeft, kTop + 2, right, Sj(u8"10 [入力]"),
                 Sj(u8"01ESC:戻る "));
  p.con.Colour(7);
  p.con.Locate(kRow, kCol);
  p.con.Print(text);

  std::string edited = text;
  fep::FepOn(p);
  const char ending = tui::EditLine(p.con, tui::Field{kRow, kCol, w, 0, 6}, edited, "ze");
  fep::FepOff(p);
  p.con.ShowCursor(false);
  tui::RestoreRect(p.con, kTop, kLeft, saved);
  if (ending == 'e' || edited == text) return false;
  text = edited;
  return true;
}

// What the window shows: an empty list a placeholder, which is never saved; entries as
// copies of the entry width, whatever their length in the file.
std::vector<std::string> ShownEntries(const store::MasterList& list, const store::MasterKind& kind) {
  std::vector<std::string> shown;
  if (list.count() == 0)
    shown.push_back(text::AlignLeft(Sj(u8"登録なし"), kind.width));
  else
    for (const std::string& e : list.entries) shown.push_back(text::FitWhole(e, kind.width));
  return shown;
}

// The window's title: the prefix, then the count and the capacity ("  12/100 ").
std::string WindowTitle(const std::string& window_prefix, const store::MasterList& list, const store::MasterKind& kind) {
  return window_prefix + " " + text::AlignRight(list.count(), 4) + "/" +
         text::AlignLeft(std::to_string(kind.capacity), 4);
}

// ESC: the list holds the edits already; a list read anew because the file was changed
// meanwhile gets them again. An empty list has its file deleted.
void SaveOnLeaving(session::Program& p, const std::string& file, store::MasterList& list,
                   const std::vector<MasterEdit>& edits) {
  p.windows.Close();
  bool edited = true;
  SaveChanged(p, file, list, [&](store::MasterList& l) {
    if (!edited) ReplayEdits(l.entries, static_cast<size_t>(l.capacity), edits);
    edited = false;
  }, true);
  p.msg.ClearLines(1, 24);
}

// INS: a new entry typed in a blank field of the entry width, added at the end while there is
// room. True when the list grew, and the window is to open again for it.
bool AddEntry(session::Program& p, const store::MasterKind& kind, store::MasterList& list,
              std::vector<MasterEdit>& edits) {
  if (list.full()) return false;
  std::string text(static_cast<size_t>(kind.width), ' ');
  if (!EditEntry(p, text)) return false;
  list.entries.push_back(text);
  edits.push_back({MasterEdit::kAdd, 0, "", text});
  p.windows.Close();
  return true;
}

// RET: entry c edited in place. An entry left as it was keeps its bytes, also when the file's
// line was shorter or longer than the copy.
void ChangeEntry(session::Program& p, int c, std::vector<std::string>& shown, store::MasterList& list,
                 std::vector<MasterEdit>& edits) {
  std::string copy = shown[static_cast<size_t>(c - 1)];
  if (!EditEntry(p, copy)) return;
  edits.push_back({MasterEdit::kChange, c, list.at(c), copy});
  list.at(c) = shown[static_cast<size_t>(c - 1)] = copy;
}

// DEL: entry c removed once the question is answered. True when it went, and the window is to
// open again without it.
bool DeleteEntry(session::Program& p, int c, store::MasterList& list, std::vector<MasterEdit>& edits) {
  p.msg.AlarmBeep();
  // The entry as the file holds it: a line shorter than the column is not padded.
  if (!p.msg.AskYesNo(Sj(u8"【") + list.at(c) + Sj(u8"】削除してもいいですか."), 23)) return false;
  edits.push_back({MasterEdit::kDelete, c, list.at(c), ""});
  list.entries.erase(list.entries.begin() + (c - 1));
  p.windows.Close();
  return true;
}

}  // namespace

void MaintainMasterList(session::Program& p, const std::string& file, store::MasterKind kind,
                        const std::string& title, const std::string& window_prefix) {
  p.msg.SubScreenTitle(title);
  store::MasterList list(kind);
  if (const store::Status s = session::LoadMaster(p, file, kind, list); !s.ok()) {
    // A file that cannot be read is left alone: there is nothing to maintain in it.
    p.msg.Acknowledge(s.message(), 24);
    p.msg.ClearLines(1, 24);
    return;
  }

  std::vector<MasterEdit> edits;
  for (;;) {
    const bool empty = list.count() == 0;
    std::vector<std::string> shown = ShownEntries(list, kind);
    p.windows.Open(static_cast<int>(shown.size()), 3, 16, kind.width, true, "zeid", 0, 12);
    for (bool reopen = false; !reopen;) {
      p.msg.ShowMessage(Sj(u8"11↑↓:移動 INS:登録 RET:修正 DEL:削除"), 24, p.palette.slot[7],
                        p.palette.slot[4]);
      const tui::PickResult r = tui::RunPickList(p.windows, p.msg, shown, shown,
                                                 WindowTitle(window_prefix, list, kind), Sj(u8"01ESC:戻る "));
      switch (r.ending) {
        case 'e':
          return SaveOnLeaving(p, file, list, edits);
        case 'i':
          reopen = AddEntry(p, kind, list, edits);
          break;
        case 'z':
          if (!empty) ChangeEntry(p, r.index, shown, list, edits);
          break;
        case 'd':
          if (!empty) reopen = DeleteEntry(p, r.index, list, edits);
          break;
        default:
          break;  // the space bar, which ends every pick list, does nothing here
      }
    }
  }
}

namespace {

session::Outcome Maintain(session::Program& p, const std::string& file, store::MasterKind kind,
                          std::u8string_view title) {
  MaintainMasterList(p, file, kind, Sj(title), Sj(u8"10 [選択]"));
  p.msg.ClearLines(1, 24);
  browse::DrawListRows(p);
  return session::Outcome::kRedrawFrame;
}

}  // namespace

session::Outcome MaintainJanru(session::Program& p) {
  return Maintain(p, p.settings.janru_file, store::kJanruKind, u8"[ｼﾞｬﾝﾙ保守]");
}
session::Outcome MaintainBook(session::Program& p) {
  return Maintain(p, p.settings.book_file, store::kBookKind, u8"[ﾌﾞｯｸ保守]");
}
session::Outcome MaintainZairyou(session::Program& p) {
  return Maintain(p, p.settings.zairyou_file, store::kZairyouKind, u8"[材料保守]");
}

}  // namespace edit
