// Fitting Shift-JIS texts into fixed widths without ever leaving half a double-byte
// character: what the editors and frames need where the byte helpers of text.h would cut one.
#pragma once

#include <string>
#include <string_view>

namespace text {

// 0-based index of the character that holds byte i, found by walking from the text's start
// (a trail byte may also pass the lead-byte test, so no walk may start in the middle).
size_t CharStartAt(std::string_view s, size_t i);
// Blanks every lead byte that has no trail byte after it (a character cut at the end).
void BlankBrokenChars(std::string& s);
// Cuts or blank-pads text to width bytes and blanks every lone lead byte: one whose trail was
// cut off at the width, or that stands at the end of the text or before a byte that cannot
// follow it. A lone lead byte would pair with whatever follows on screen (the next field, the
// "]" of a frame). The walk runs from the start because a trail byte (0x40-0x7E included)
// cannot be told from a single byte by looking at it alone.
void FitInPlace(std::string& text, size_t width);
// The first w bytes of a text, blank-padded; a character cut at byte w becomes a blank.
std::string FitWhole(std::string_view text, int w);
// The last w bytes of a text, blank-padded in front; a character cut at the front becomes a
// blank.
std::string FitWholeRight(std::string_view text, int w);

}  // namespace text
