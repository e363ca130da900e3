#include "app/key_list.h"

#include <algorithm>

#include "tui/pick_list.h"
#include "text/sjis.h"
#include "text/text.h"

namespace app {

namespace {

using text::sjis::Sj;

// Below the menu bar and above the detail area's last row; the list pages beyond 18 rows.
constexpr int kTop = 3, kRowLimit = 18;

}  // namespace

std::vector<std::string> KeyListRows(std::span<const KeyBinding> table) {
  size_t key_width = 0, help_width = 0;
  for (const KeyBinding& b : table) {
    key_width = std::max(key_width, Sj(b.pc_key).size());
    help_width = std::max(help_width, Sj(b.help).size());
  }
  // A blank, the key column with a blank after it, the text and a blank before the frame.
  const size_t lead = 1 + key_width + 1;
  const size_t width = std::min<size_t>(lead + help_width + 1, kKeyListWidth);
  const int room = static_cast<int>(width - lead - 1);
  std::vector<std::string> rows;
  for (const KeyBinding& b : table) {
    std::string_view rest = Sj(b.help);
    std::string key = Sj(b.pc_key);
    do {
      const std::string_view piece = text::CutWhole(rest, room);
      std::string row = " ";
      row += text::Fit(key, static_cast<int>(key_width));
      row += ' ';
      row += piece;
      rows.push_back(text::Fit(row, static_cast<int>(width)));
      key.clear();
      // A text with a character wider than the room (never with a room of two or more) ends.
      if (piece.empty()) break;
      rest.remove_prefix(piece.size());
    } while (!rest.empty());
  }
  return rows;
}

session::Outcome ShowKeyList(Program& p) {
  const std::vector<std::string> rows = KeyListRows(KeyTable());
  const int width = static_cast<int>(rows.front().size());
  // Centred on the screen with its sides; the widest window takes columns 1 to 80.
  const int left = (80 - (width + 2)) / 2 + 1;
  p.windows.Open(static_cast<int>(rows.size()), kTop, left, width, false, "ze", 0, kRowLimit);
  tui::RunPickList(p.windows, p.msg, rows, rows, Sj(u8"10 [ｷｰ一覧] "), Sj(u8"01RET/ESC:ｸﾛｰｽﾞ "));
  p.windows.Close();
  return session::Outcome::kRedrawFrame;
}

}  // namespace app
