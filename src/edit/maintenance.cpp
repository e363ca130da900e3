#include "edit/maintenance.h"

#include <vector>

#include "browse/list_view.h"
#include "edit/master_select.h"
#include "fep/fep.h"
#include "tui/line_editor.h"
#include "tui/pick_list.h"
#include "tui/sjis.h"
#include "tui/text.h"
#include "tui/whole_chars.h"
#include "tui/window.h"

namespace edit {

using tui::sjis::Sj;

namespace {

// The input box over the list: true when the text was changed and left with RET. The text is
// edited in a field of its own length, which callers make the entry width.
bool EditEntry(program::Program& p, std::string& text) {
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

// Stores the list on leaving: an empty list has its file deleted. A failure leaves the old
// file whole and is shown.
void Keep(program::Program& p, const std::string& file, const store::MasterList& list) {
  const store::Status s =
      list.count() == 0 ? store::DeleteMasterList(file, list) : store::SaveMasterList(file, list);
  if (!s.ok()) p.msg.Acknowledge(s.message(), 24);
}

}  // namespace

void MaintainMasterList(program::Program& p, const std::string& file, store::MasterKind kind,
                        const std::string& title, const std::string& window_prefix) {
  p.msg.SubScreenTitle(title);
  store::MasterList list(kind);
  if (const store::Status s = LoadMaster(file, kind, list); !s.ok()) {
    // A file that cannot be read is left alone: there is nothing to maintain in it.
    p.msg.Acknowledge(s.message(), 24);
    p.msg.ClearLines(1, 24);
    return;
  }

  for (;;) {
    // An empty list shows a placeholder, which is never saved. Entries are shown and edited
    // as copies of the entry width, whatever their length in the file.
    const bool empty = list.count() == 0;
    std::vector<std::string> shown;
    if (empty)
      shown.push_back(tui::AlignLeft(Sj(u8"登録なし"), kind.width));
    else
      for (const std::string& e : list.entries) shown.push_back(tui::FitWhole(e, kind.width));
    p.windows.Open(static_cast<int>(shown.size()), 3, 16, kind.width, true, "zeid", 0, 12);

    for (bool reopen = false; !reopen;) {
      const std::string window_title = window_prefix + " " +
                                       tui::AlignRight(empty ? 0 : list.count(), 4) + "/" +
                                       tui::AlignLeft(std::to_string(kind.capacity), 4);
      p.msg.ShowMessage(Sj(u8"11↑↓:移動 INS:登録 RET:修正 DEL:削除"), 24, p.palette.slot[7],
                        p.palette.slot[4]);
      const tui::PickResult r =
          tui::RunPickList(p.windows, p.msg, shown, shown, window_title, Sj(u8"01ESC:戻る "));
      const int c = r.index;
      switch (r.ending) {
        case 'e':
          p.windows.Close();
          Keep(p, file, list);
          p.msg.ClearLines(1, 24);
          return;
        case 'i':
          if (!list.full()) {
            std::string text(static_cast<size_t>(kind.width), ' ');
            if (EditEntry(p, text)) {
              list.entries.push_back(text);
              p.windows.Close();
              reopen = true;
            }
          }
          break;
        case 'z':
          if (!empty) {
            // An entry left as it was keeps its bytes, also when the file's line was shorter
            // or longer than the copy.
            std::string copy = shown[static_cast<size_t>(c - 1)];
            if (EditEntry(p, copy)) list.at(c) = shown[static_cast<size_t>(c - 1)] = copy;
          }
          break;
        case 'd':
          if (!empty) {
            p.msg.AlarmBeep();
            if (p.msg.AskYesNo(Sj(u8"【") + shown[static_cast<size_t>(c - 1)] + Sj(u8"】削除してもいいですか."),
                               23)) {
              list.entries.erase(list.entries.begin() + (c - 1));
              p.windows.Close();
              reopen = true;
            }
          }
          break;
        default:
          break;  // the space bar, which ends every pick list, does nothing here
      }
    }
  }
}

namespace {

void Maintain(program::Program& p, const std::string& file, store::MasterKind kind,
              std::u8string_view title) {
  MaintainMasterList(p, file, kind, Sj(title), Sj(u8"10 [選択]"));
  p.msg.ClearLines(1, 24);
  browse::DrawListRows(p);
}

}  // namespace

void MaintainJanru(program::Program& p) {
  Maintain(p, p.settings.janru_file, store::kJanruKind, u8"[ｼﾞｬﾝﾙ保守]");
}
void MaintainBook(program::Program& p) {
  Maintain(p, p.settings.book_file, store::kBookKind, u8"[ﾌﾞｯｸ保守]");
}
void MaintainZairyou(program::Program& p) {
  Maintain(p, p.settings.zairyou_file, store::kZairyouKind, u8"[材料保守]");
}

}  // namespace edit
