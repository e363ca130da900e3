// Fitting texts and numbers into fixed-width fields. Widths are in bytes (Shift-JIS columns);
// these helpers know nothing of double-byte characters and may cut between the two bytes.
#pragma once

#include <string>
#include <string_view>

namespace tui {

// Without leading and trailing single-byte spaces (0x20 only).
std::string Trim(std::string_view text);
// Trim, then blanks after it up to w bytes; a longer text keeps its first w bytes.
std::string AlignLeft(std::string_view text, int w);
// Trim, then blanks before it up to w bytes; a longer text keeps its last w bytes.
std::string AlignRight(std::string_view text, int w);
// AlignRight of the decimal form of n (a minus sign for negatives).
std::string AlignRight(long n, int w);
// n in decimal, preceded by '0' up to w bytes; a longer number keeps its last w bytes.
std::string ZeroPad(long n, int w);
// The text cut or blank-padded to exactly w bytes, without trimming.
std::string Fit(std::string_view text, int w);
// Upper-cases the single-byte ASCII letters, leaving both bytes of double-byte characters alone.
std::string UpperSjis(std::string_view text);

}  // namespace tui
