// Just enough of an xterm to follow what curses sends for TERM=xterm-256color: cursor moves,
// erases, scroll regions, inserted and deleted lines and characters, repeats, wide characters.
// Colours and other attributes are dropped; the benchmarks only read the text back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bench {

class VtScreen {
 public:
  VtScreen(int rows, int cols);

  // Bytes may end anywhere, inside an escape sequence or a UTF-8 character.
  void Feed(std::string_view bytes);
  // Keeps what fits, as xterm does; the margins become the whole screen.
  void Resize(int rows, int cols);
  // Row r (from 1) as UTF-8; the right half of a wide character adds nothing.
  std::string RowText(int r) const;
  // DECCKM, which curses sets with keypad mode: the arrow keys then send ESC O A and so on.
  bool application_cursor_keys() const { return application_cursor_keys_; }

 private:
  enum class State { kGround, kEsc, kSkipOne, kCsi, kOsc, kOscEsc };

  char32_t& At(int r, int c) { return cells_[static_cast<size_t>(r * cols_ + c)]; }
  char32_t At(int r, int c) const { return cells_[static_cast<size_t>(r * cols_ + c)]; }
  void Byte(unsigned char b);
  void Ground(unsigned char b);
  void Control(unsigned char b);
  void Escape(unsigned char b);
  void Csi(unsigned char b);
  void Dispatch(unsigned char final_byte);
  void Print(char32_t cp);
  void Put(int r, int c, char32_t cp);
  void Index();
  void ReverseIndex();
  void ScrollUp(int top, int bottom, int n);
  void ScrollDown(int top, int bottom, int n);
  void Erase(int r, int from, int to);  // columns [from, to)
  void Mend(int r);                     // no half of a wide character stays without the other
  int Param(size_t i, int fallback) const;

  int rows_ = 0, cols_ = 0;
  std::vector<char32_t> cells_;
  int row_ = 0, col_ = 0;
  bool wrap_pending_ = false;
  int top_ = 0, bottom_ = 0;
  int saved_row_ = 0, saved_col_ = 0;
  char32_t last_ = U' ';
  bool application_cursor_keys_ = false;

  State state_ = State::kGround;
  char32_t utf8_cp_ = 0;
  int utf8_needed_ = 0;
  std::vector<int> params_;
  int param_ = -1;
  unsigned char private_ = 0;  // the '?' (or '>', '<', '=') after CSI, 0 when none
  bool intermediate_ = false;
};

}  // namespace bench
