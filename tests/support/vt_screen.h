// Just enough of an xterm to follow what the program and curses send for TERM=xterm-256color:
// cursor moves, erases, scroll regions, inserted and deleted lines and characters, repeats,
// colours (reverse video on a terminal without them), wide characters. The terminal-output
// tests compare its cells with the frame wanted; the benchmarks and the terminal tests read
// its rows back as text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

class VtScreen {
 public:
  struct Cell {
    enum Kind : uint8_t { kNarrow, kWideLeft, kWideRight };
    char32_t glyph = U' ';  // the right half of a wide character holds 0
    int fg = -1, bg = -1;   // colour numbers as setaf and setab take them; -1 the default
    bool reverse = false;
    Kind kind = kNarrow;
    bool operator==(const Cell&) const = default;
  };

  // bce: erased and inserted cells take the background in effect, else the default one.
  VtScreen(int rows, int cols, bool bce = true);

  // Bytes may end anywhere, inside an escape sequence or a UTF-8 character.
  void Feed(std::string_view bytes);
  // Keeps what fits, as xterm does; the margins become the whole screen.
  void Resize(int rows, int cols);

  // Cell (r, c), from 0.
  const Cell& At(int r, int c) const { return cells_[Index(r, c)]; }
  // Row r (from 1) as UTF-8; the right half of a wide character adds nothing.
  std::string RowText(int r) const;
  // DECCKM, which curses sets with keypad mode: the arrow keys then send ESC O A and so on.
  bool application_cursor_keys() const { return application_cursor_keys_; }

  // What the output did that a program must not count on since the last call, each said in a
  // sentence: a sequence xterm does not know or would read otherwise, a character written
  // past the last column or not UTF-8, a move or scroll region past the last row, a wide
  // character cut in two by inserted or deleted cells, and a sequence or character left
  // unfinished at the end of the bytes so far. The screen does what xterm does meanwhile.
  std::vector<std::string> TakeFaults();

 private:
  enum class State { kGround, kEsc, kSkipOne, kCsi, kOsc, kOscEsc };

  size_t Index(int r, int c) const { return static_cast<size_t>(r * cols_ + c); }
  Cell& At(int r, int c) { return cells_[Index(r, c)]; }
  Cell Blank() const;
  void Fault(std::string what);
  void Byte(unsigned char b);
  void Ground(unsigned char b);
  void Control(unsigned char b);
  void Escape(unsigned char b);
  void Csi(unsigned char b);
  void Dispatch(unsigned char final_byte);
  void Sgr();
  void Print(char32_t cp);
  void Unpair(int r, int c);  // writing over half of a wide character wipes its other half
  void ExpectWhole(int r, int c);
  void LineFeed();
  void ReverseLineFeed();
  void ScrollUp(int top, int bottom, int n);
  void ScrollDown(int top, int bottom, int n);
  void Erase(int r, int from, int to);  // columns [from, to)
  void Mend(int r);                     // no half of a wide character stays without the other
  int Param(size_t i, int fallback) const;

  int rows_ = 0, cols_ = 0;
  bool bce_ = true;
  std::vector<Cell> cells_;
  int row_ = 0, col_ = 0;
  bool wrap_pending_ = false;
  int top_ = 0, bottom_ = 0;
  int saved_row_ = 0, saved_col_ = 0;
  int fg_ = -1, bg_ = -1;
  bool reverse_ = false;
  char32_t last_ = U' ';
  bool application_cursor_keys_ = false;
  std::vector<std::string> faults_;

  State state_ = State::kGround;
  char32_t utf8_cp_ = 0, utf8_least_ = 0;
  int utf8_needed_ = 0;
  std::vector<int> params_;
  int param_ = -1;
  unsigned char private_ = 0;  // the '?' (or '>', '<', '=') after CSI, 0 when none
  bool intermediate_ = false;
};

}  // namespace testing_support
