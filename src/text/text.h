// Fitting texts and numbers into fixed-width fields. Widths are in bytes (Shift-JIS columns).
// Two kinds of cut: the byte helpers (CutBytes, Fit, Trim, AlignLeft, AlignRight, ZeroPad)
// know nothing of double-byte characters and may cut between the two bytes of one; CutWhole
// and the helpers of whole_chars.h never leave half a character, which is what a text drawn
// next to other text needs (a lone lead byte pairs with the byte after it, or shows as a
// graphic).
#pragma once

#include <string>
#include <string_view>

#include "text/whole_chars.h"

namespace text {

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
// The first w bytes of the text (all of it when shorter), even when that splits a character.
std::string_view CutBytes(std::string_view text, int w);
// The longest start of the text of at most w bytes that ends between two characters. A lead
// byte left without its trail at the end (cut off here, or lost before) is left out too.
std::string_view CutWhole(std::string_view text, int w);
// The text when it fits in w bytes; else the longest start of whole characters that leaves
// room for "…" (two bytes), and the "…": a name shortened in a message still shows it was cut.
std::string Shorten(std::string_view text, int w);
// The text cut (CutBytes) or blank-padded to exactly w bytes, without trimming. FitWhole
// (whole_chars.h) is the same without half characters.
std::string Fit(std::string_view text, int w);
// name followed by rest, in at most w bytes: where both do not fit, name keeps the whole
// characters of its start that leave room for "…" and the whole of rest, which says what
// went wrong. A rest too long even for that is cut (CutWhole) after the "…".
std::string NameThenText(std::string_view name, std::string_view rest, int w);
// Upper-cases the single-byte ASCII letters, leaving both bytes of double-byte characters alone.
std::string UpperSjis(std::string_view text);

}  // namespace text
