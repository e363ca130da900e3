// A console for the widget tests: keys from a list (each optionally with SHIFT held), and at
// every poll a note of the cursor as it stood, so tests see what the user saw while waiting.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "tui/console.h"
#include "tui/keys.h"

namespace tui {

class KeyConsole : public Console {
 public:
  struct Key {
    std::string text;
    bool shift = false;
  };
  struct Seen {
    int row, col, first, last;
    bool shown;
  };

  KeyConsole() { Init(); }
  void Type(std::vector<Key> keys) { keys_.insert(keys_.end(), keys.begin(), keys.end()); }

  // Out of keys means the test forgot the key that ends the widget.
  std::string PollKey() override {
    seen_.push_back({cursor_row(), cursor_col(), cursor_first(), cursor_last(), cursor_shown()});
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
