#include "tui/line_editor.h"

#include "tui/keys.h"
#include "tui/message_line.h"
#include "text/sjis.h"
#include "text/whole_chars.h"

namespace tui {
namespace {

uint8_t Byte(std::string_view s, size_t i) { return static_cast<uint8_t>(s[i]); }

bool Has(std::string_view set, char letter) { return set.find(letter) != std::string_view::npos; }

// Bytes of the character at 1-based place pos.
int CharBytes(const std::string& text, int pos) {
  return static_cast<int>(text::sjis::CharLength(text, static_cast<size_t>(pos - 1)));
}

// Writes bytes over the field at 1-based place pos. When the last byte written lands on the
// lead byte of a double-byte character, its trail byte would be left standing as a character
// of its own (ア is 83 41, and 41 reads as "A"), so it becomes a blank.
void Overwrite(std::string& text, int pos, std::string_view bytes) {
  const size_t start = static_cast<size_t>(pos - 1);
  const size_t end = start + bytes.size();
  size_t covered = text::CharStartAt(text, end - 1);
  covered += text::sjis::CharLength(text, covered);
  text.replace(start, bytes.size(), bytes);
  for (size_t j = end; j < covered && j < text.size(); ++j) text[j] = ' ';
}

// Inserts bytes at 1-based place pos; what is pushed past the width is dropped, and a
// character cut by the drop leaves a blank, never a lone lead byte.
void Insert(std::string& text, int pos, std::string_view bytes) {
  const size_t width = text.size();
  text.insert(static_cast<size_t>(pos - 1), bytes);
  text.resize(width);
  text::BlankBrokenChars(text);
}

// Removes n bytes at 1-based place pos; the field is refilled with blanks at its end.
void Remove(std::string& text, int pos, int n) {
  text.erase(static_cast<size_t>(pos - 1), static_cast<size_t>(n));
  text.append(static_cast<size_t>(n), ' ');
}

}  // namespace

char CommandEnding(const EditState& s, std::string_view key, std::string_view key_set) {
  if (key.empty()) return 0;
  const uint8_t c1 = Byte(key, 0), c2 = Byte(key, key.size() - 1);
  char letter = 0;
  if (c1 == 0) {
    if (c2 >= key::kF1 && c2 < key::kF1 + 10) {
      letter = static_cast<char>('0' + (c2 - key::kF1 + 1) % 10);
    } else {
      switch (c2) {
        case key::kHelp: letter = 'h'; break;
        case key::kUp: letter = 'u'; break;
        case key::kDown: letter = 'o'; break;
        case key::kRollUp: letter = 'p'; break;
        case key::kRollDown: letter = 'n'; break;
        case key::kRight:
          if (s.pos == static_cast<int>(s.text.size())) letter = 'r';
          break;
        case key::kLeft:
          if (s.pos == 1) letter = 'l';
          break;
        default: break;
      }
    }
  } else if (c1 == 9) {
    letter = 't';
  } else if (c1 == 13) {
    letter = 'z';
  } else if (c1 == 27) {
    letter = 'e';
  }
  return letter != 0 && Has(key_set, letter) ? letter : 0;
}

bool SharedEditKey(EditState& s, std::string_view key) {
  if (key == key::kCtrlK) {
    s.pos = 1;
  } else if (key::IsSpecial(std::string(key), key::kClr)) {
    s.text.assign(s.text.size(), ' ');
    s.pos = 1;
  } else if (key::IsSpecial(std::string(key), key::kIns)) {
    s.insert = !s.insert;
  } else {
    return false;
  }
  return true;
}

char LineEditStep(EditState& s, std::string_view key, std::string_view key_set) {
  if (char ending = CommandEnding(s, key, key_set)) return ending;
  if (key.empty() || s.text.empty() || SharedEditKey(s, key)) return 0;
  std::string& text = s.text;
  const int width = static_cast<int>(text.size());
  int& pos = s.pos;
  const uint8_t c1 = Byte(key, 0), c2 = Byte(key, key.size() - 1);

  if (c1 == 0 && c2 == key::kRight) {
    if (CharBytes(text, pos) == 2) {
      if (pos + 1 < width) pos += 2;
    } else if (pos < width) {
      pos += 1;
    }
    return 0;
  }
  if (c1 == 0 && c2 == key::kLeft) {
    // The character before the cursor is found from the field's start: the byte two places
    // back may be the trail byte of a double-byte character that also passes the lead test.
    if (pos > 1) pos = static_cast<int>(text::CharStartAt(text, static_cast<size_t>(pos - 2))) + 1;
    return 0;
  }
  if (c1 == 0 && c2 == key::kDel) {
    Remove(text, pos, CharBytes(text, pos));
    return 0;
  }
  if (c1 == 8) {
    if (pos == 1) {
      // Blanking only the lead byte of a double-byte character would leave its trail byte.
      Overwrite(text, 1, std::string(static_cast<size_t>(CharBytes(text, 1)), ' '));
      return 0;
    }
    const int before = static_cast<int>(text::CharStartAt(text, static_cast<size_t>(pos - 2))) + 1;
    if (pos - before == 2) {
      Remove(text, before, 2);
      pos = before;
    } else if (pos == width && text.back() != ' ') {
      text.back() = ' ';
    } else {
      Remove(text, pos - 1, 1);
      pos -= 1;
    }
    return 0;
  }
  if (c1 < 32) return 0;

  if (text::sjis::IsLead(c1)) {
    // A lead byte without its trail byte is no character at all.
    if (key.size() != 2 || !text::sjis::IsTrail(Byte(key, 1))) return 0;
    if (pos == width) return 0;
    if (s.insert && width - 1 > pos)
      Insert(text, pos, key);
    else
      Overwrite(text, pos, key);
    pos += 2;
    if (pos > width) pos = width - 1;
    return 0;
  }
  if (key.size() != 1) return 0;
  if (s.insert && pos < width)
    Insert(text, pos, key);
  else
    Overwrite(text, pos, key);
  if (pos < width) pos += 1;
  return 0;
}

int ScrollFirst(std::string_view text, int pos, int places, int first) {
  const size_t at = static_cast<size_t>(pos - 1), end = at + text::sjis::CharLength(text, at);
  size_t from = static_cast<size_t>(first);
  if (at < from) from = at;
  if (end > from + static_cast<size_t>(places)) {
    from = end - static_cast<size_t>(places);
    // On the trail byte of a character: the view starts after it, the cursor stays in sight.
    if (text::CharStartAt(text, from) != from) ++from;
  }
  return static_cast<int>(from);
}

char RunEditor(Console& con, const Field& f, EditState& s, std::string_view key_set, EditStep step) {
  s.text = text::FitWhole(s.text, f.width);
  if (s.pos < 1 || s.pos > f.width) s.pos = 1;
  s.pos = static_cast<int>(text::CharStartAt(s.text, static_cast<size_t>(s.pos - 1))) + 1;
  int first = 0;
  for (;;) {
    first = ScrollFirst(s.text, s.pos, f.places(), first);
    con.Colour(f.fg, f.bg);
    con.Locate(f.row, f.col);
    con.Print(text::FitWhole(std::string_view(s.text).substr(static_cast<size_t>(first)), f.places()));
    con.Locate(f.row, f.col + s.pos - 1 - first);
    con.ShowCursor(true);
    if (s.insert)
      con.CursorShape(0, 15);
    else
      con.CursorShape(13, 15);
    std::string key = WaitKey(con);
    // A character the field cannot hold leaves it unchanged, with a word why.
    while (key::IsSpecial(key, key::kNoShiftJis))
      key = con.WarnUntilKey(text::sjis::Sj(u8"Shift-JIS にない文字は入力できません."));
    if (char ending = step(s, key, key_set)) return ending;
  }
}

void DrawFieldDone(Console& con, const Field& f, std::string_view text) {
  con.Colour(7);
  con.Locate(f.row, f.col);
  con.Print(text::FitWhole(text, f.places()));
}

char EditLine(Console& con, const Field& f, std::string& text, std::string_view key_set) {
  EditState s{text, 1, true};
  const char ending = RunEditor(con, f, s, key_set, LineEditStep);
  text = s.text;
  DrawFieldDone(con, f, text);
  return ending;
}

}  // namespace tui
