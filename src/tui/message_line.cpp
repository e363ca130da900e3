/*
 * Turns coded message strings into full 80-column rows and builds the one-row dialogues on them.
 * PlaceMessage makes the row's text, ShowMessage paints the band behind it and prints it, and the
 * dialogues add the beep, the wait for a key and the clean-up. Their colours are palette slots 7
 * and 4, which follow a changed display setting only after Palette::Set. Text and graphics are
 * separate planes, so blanking the text alone leaves a band standing.
 */
#include "tui/message_line.h"

#include "tui/keys.h"
#include "text/sjis.h"
#include "text/text.h"

namespace tui {

// Any value but COLOR takes the second set, where slots 4 and 7 are both 7. Questions are drawn in
// slot 7 on slot 4, so there MessageBand has to keep text and band apart.
void Palette::Set(const std::string& display) {
  if (display == "COLOR")
    slot = {0, 1, 2, 3, 4, 5, 6, 7};
  else
    slot = {0, 3, 3, 3, 7, 3, 6, 7};
  mode = display;
}

bool PlaceMessage(std::string_view message, std::string& line) {
  if (message.size() < 2) return false;
  const std::string_view code = message.substr(0, 2);
  std::string_view body = message.substr(2);
  const size_t cols = Screen::kCols;
  // A body longer than its room is cut at a character boundary, so no half character is
  // left at the row's edge; a blank takes the cut half's column.
  if (code == "10") {
    line = std::string(body.size() > cols ? text::CutWhole(body, Screen::kCols) : body);
  } else if (code == "01") {
    // Drops whole characters from the left until at most 80 bytes remain, so the end of the text
    // survives. An 81-byte body starting with a double-byte character loses 2 bytes, and the
    // remaining 79 get one blank in front.
    size_t start = 0;
    while (start + cols < body.size()) start += text::sjis::CharLength(body, start);
    body = body.substr(start);
    line = std::string(cols - body.size(), ' ');
    line += body;
  } else if (code == "11") {
    // Margin (80 - len) / 2, a half rounded to the even neighbour.
    const int twice = Screen::kCols - static_cast<int>(body.size());
    // A 77-byte body leaves 3 columns, and 1.5 becomes 2; a 75-byte body leaves 5, and 2.5 becomes
    // 2. An overlong body keeps margin 0.
    int margin = 0;
    if (twice > 0) {
      margin = twice / 2;
      if (twice % 2 != 0 && margin % 2 != 0) ++margin;
    }
    line = std::string(static_cast<size_t>(margin), ' ');
    line += body.size() > cols ? text::CutWhole(body, Screen::kCols) : body;
  } else {
    return false;
  }
  line.resize(cols, ' ');
  return true;
}

int MessageBand(std::string_view mode, int fg, int bg) {
  constexpr int kBlue = 1;
  const int band = mode == "MONO" ? kBlue : bg & 7;
  if (band != GraphicsOfText(fg & 7)) return band;
  return GraphicsOfText(fg & 7) == kBlue ? 0 : kBlue;
}

std::string WaitKey(Console& con) {
  con.NoteWaitForKey();
  for (;;) {
    std::string k = con.PollKey();
    if (!k.empty()) return k;
    con.Idle();
  }
}

void MessageLine::ShowMessage(std::string_view message, int row, int fg, int bg) {
  std::string line;
  const bool placed = PlaceMessage(message, line);
  if (fg != 0 && bg != 0) {
    con_.Box(0, 16 * (row - 1), 639, 16 * (row - 1) + 15, MessageBand(palette_.mode, fg, bg), true);
    con_.Colour(fg, 0);
  } else {
    con_.Colour(fg, bg);
  }
  // An unplaced message still changes the band and the current colour; only the row's text stays.
  if (!placed) return;
  con_.Locate(row, 1);
  con_.ShowCursor(false);
  con_.Print(line);
}

void MessageLine::AlarmBeep() {
  if (alarm_ == "ON") con_.Beep();
}

void MessageLine::ClearLines(int first, int last) {
  ClearTextLines(first, last);
  for (int row = first; row <= last; ++row) con_.Box(0, 16 * (row - 1), 639, 16 * row - 1, 0, true);
}

void MessageLine::ClearTextLines(int first, int last) {
  con_.Colour(7, 0);
  const std::string blanks(Screen::kCols, ' ');
  for (int row = first; row <= last; ++row) {
    con_.Locate(row, 1);
    con_.ShowCursor(false);
    con_.Print(blanks);
  }
}

bool MessageLine::AskYesNo(std::string_view question, int row) {
  AlarmBeep();
  ShowMessage("11" + std::string(question) + text::sjis::Sj(u8" RET:はい ESC:いいえ"), row,
              palette_.slot[7], palette_.slot[4]);
  std::string k;
  do {
    k = WaitKey(con_);
  } while (k != key::kRet && k != key::kEsc);
  ClearLines(row, row);
  return k == key::kRet;
}

void MessageLine::Acknowledge(std::string_view text, int row) {
  AlarmBeep();
  ShowMessage(text::sjis::Sj(u8"11[RET:確認] ") + std::string(text), row, palette_.slot[7],
              palette_.slot[4]);
  while (WaitKey(con_) != key::kRet) {
  }
  ClearLines(row, row);
}

std::string MessageLine::WarnUntilKey(std::string_view text, int row) {
  // The warning goes over whatever the row shows (a help line, a field); the band behind it
  // too, so the whole screen is put back.
  const Screen before = con_.screen();
  AlarmBeep();
  ShowMessage("11" + std::string(text), row, palette_.slot[7], palette_.slot[4]);
  std::string key = WaitKey(con_);
  con_.screen() = before;
  return key;
}

void MessageLine::ShowWait(std::string_view text, int row) {
  if (text.empty()) {
    ClearLines(row, row);
    return;
  }
  ShowMessage("11[" + std::string(text) + text::sjis::Sj(u8"] お待ちください."), row, palette_.slot[7],
              palette_.slot[4]);
  // No key is awaited here, so the notice is flushed before the caller goes on working.
  con_.Flush();
}

void MessageLine::SubScreenTitle(std::string_view title) {
  ClearLines(1, 24);
  if (display_ == "COLOR") {
    con_.Box(16, 0, 623, 15, palette_.slot[1], true);
  } else {
    con_.Box(16, 0, 623, 15, 7, false);
    con_.Box(17, 1, 622, 14, 1, true);
  }
  // Slot 0 is 0 in both sets, so ShowMessage paints no band and the bar just drawn stays behind
  // the title.
  ShowMessage("11" + std::string(title), 1, palette_.slot[7], palette_.slot[0]);
}

}  // namespace tui
