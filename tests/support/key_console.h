// Helpers of the widget and command tests, and a console for them: keys from a list (each
// optionally with SHIFT held), and at every poll a note of the cursor as it stood, so tests
// see what the user saw while waiting.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tui/console.h"
#include "tui/line_editor.h"
#include "tui/keys.h"
#include "text/sjis.h"

namespace tui {

// Shift-JIS of a UTF-8 text written in a test.
inline std::string J(std::u8string_view utf8) {
  return *text::sjis::FromUtf8(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}

// Shift-JIS of the cells from c1 to c2 of a row (a right half adds nothing).
inline std::string Cells(const Screen& s, int row, int c1, int c2) {
  std::string out;
  for (int c = c1; c <= c2; ++c) out += s.CellSjis(row, c);
  return out;
}

// One editor case: the state before, the keys, and the state and ending letter after.
struct StepCase {
  const char* what;
  std::string text;
  int pos;
  bool insert;
  std::vector<std::string> keys;
  std::string set;
  std::string want_text;
  int want_pos;
  char want_ending;  // of the last key; 0 when it does not end the edit
};

inline void RunStepCases(const std::vector<StepCase>& cases, EditStep step) {
  for (const StepCase& c : cases) {
    EditState s{c.text, c.pos, c.insert};
    char ending = 0;
    for (const std::string& k : c.keys) ending = step(s, k, c.set);
    EXPECT_EQ(s.text, c.want_text) << c.what;
    EXPECT_EQ(s.text.size(), c.text.size()) << c.what;
    EXPECT_EQ(s.pos, c.want_pos) << c.what;
    EXPECT_EQ(ending, c.want_ending) << c.what;
  }
}

class KeyConsole : public Console {
 public:
  struct Key {
    std::string text;
    bool shift = false;
  };
  struct Seen {
    int row, col, first, last;
    bool shown;
    Screen screen;  // as it stood at the poll
  };

  KeyConsole() { Init(); }
  void Type(std::vector<Key> keys) { keys_.insert(keys_.end(), keys.begin(), keys.end()); }

  // Out of keys means the test forgot the key that ends the widget.
  std::string PollKey() override {
    seen_.push_back({cursor_row(), cursor_col(), cursor_first(), cursor_last(), cursor_shown(), screen()});
    if (keys_.empty()) throw InputEnded{3};
    modifiers_ = keys_.front().shift ? key::kShiftBit : 0;
    std::string k = keys_.front().text;
    keys_.pop_front();
    return k;
  }
  void Beep() override {}
  uint8_t ModifierStatus() const override { return modifiers_; }
  DateTime Now() const override { return {}; }
  void Idle() override {}

  const std::vector<Seen>& seen() const { return seen_; }
  bool keys_left() const { return !keys_.empty(); }

 private:
  std::deque<Key> keys_;
  std::vector<Seen> seen_;
  uint8_t modifiers_ = 0;
};

}  // namespace tui
