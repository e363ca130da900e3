#include "edit/find.h"

#include <algorithm>
#include <string>

#include "browse/list_view.h"
#include "fep/fep.h"
#include "store/dish_find.h"
#include "text/find_key.h"
#include "tui/line_editor.h"
#include "text/sjis.h"
#include "text/text.h"

namespace edit {

namespace {

using session::Outcome;
using text::sjis::Sj;

constexpr int kRow = 24, kFieldCol = 7, kFieldWidth = 30;

void Notice(session::Program& p, const std::string& message) {
  p.msg.ShowMessage(message, kRow, p.palette.slot[7], p.palette.slot[4]);
}

// The cursor to the next dish holding the text looked for, moved as the cursor keys move it;
// when none holds it, row 24 says so until the next key. The first find that would have read
// a kanji without a dictionary to read it says that instead, once in the run.
Outcome Find(session::Program& p, bool forward) {
  if (p.find_text.empty()) return Outcome::kRedrawFrame;
  const std::vector<int> found = store::NumbersHolding(*p.table, text::FindKey(p.find_text), &p.readings);
  const int k = NextFound(p.list.numbers(), p.current_entry(), found, forward);
  const bool tell = p.readings.dictionary_missing() && !p.told_no_dictionary;
  if (tell) p.told_no_dictionary = true;
  const std::string& no_dictionary = Sj(u8"11漢字の読みでは探せません(辞書がありません).");
  if (k == 0) {
    p.msg.AlarmBeep();
    Notice(p, tell ? no_dictionary : Sj(u8"11見つかりません."));
    return Outcome::kKeepMessage;
  }
  const session::ListPosition before = p.list.position();
  p.list.MoveTo(k);
  browse::ShowStep(p, before);
  if (!tell) return Outcome::kRedrawFrame;
  Notice(p, no_dictionary);
  return Outcome::kKeepMessage;
}

}  // namespace

int NextFound(const std::vector<int>& numbers, int from, const std::vector<int>& found, bool forward) {
  const int count = static_cast<int>(numbers.size());
  if (count == 0 || found.empty()) return 0;
  for (int step = 1; step <= count; ++step) {
    // Entries 1 to count; from + step counted round the end in either direction.
    const int k = ((forward ? from - 1 + step : from - 1 - step) % count + count) % count + 1;
    if (std::binary_search(found.begin(), found.end(), numbers[static_cast<size_t>(k - 1)])) return k;
  }
  return 0;
}

Outcome FindCommand(session::Program& p) {
  const auto& slot = p.palette.slot;
  std::string text(kFieldWidth, ' ');
  p.msg.ShowMessage(Sj(u8"10 検索[") + text + "]", kRow, slot[7], slot[4]);
  const tui::Field field{kRow, kFieldCol, kFieldWidth, slot[0], slot[6]};
  fep::FepOn(p);
  const char ending = tui::EditLine(p.con, field, text, "ze");
  fep::FepOff(p);
  if (ending == 'e') return Outcome::kRedrawFrame;
  const std::string typed = text::Trim(text);
  if (!typed.empty()) p.find_text = typed;
  return Find(p, true);
}

Outcome FindNext(session::Program& p) { return Find(p, true); }
Outcome FindPrevious(session::Program& p) { return Find(p, false); }

}  // namespace edit
