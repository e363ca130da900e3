#include "store/csv.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "text/sjis.h"
#include "text/whole_chars.h"

namespace store::csv {
namespace {

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void AppendNumber(int n, std::string& out) { out += std::to_string(n); }

// A byte that ends a line or the file when the text is read back.
bool EndsText(char c) { return c == '\r' || c == '\n' || c == '\x1A'; }

// Appends a text field; false when it will not read back as it was.
bool AppendText(std::string_view field, std::string& out) {
  const std::string_view text = TrimBlanks(field);
  bool quote_it = false, ends_text = false;
  for (const char c : text) {
    quote_it |= c == ',' || c == '"';
    ends_text |= EndsText(c);
  }
  if (!quote_it && !ends_text) {
    out += text;
    return true;
  }
  if (quote_it) out += '"';
  for (const char c : text) {
    if (c == '"') {
      out += "\"\"";
    } else {
      out += EndsText(c) ? ' ' : c;
    }
  }
  if (quote_it) out += '"';
  return !ends_text;
}

}  // namespace

namespace {

// Whether the record starting at t[i] ends within t: its last item's line end is there (a CR
// with the byte after it, which may be its LF), or the text ends with t (at_end). Its items
// are passed over as RecordReader::NextItem reads them.
bool RecordEndsWithin(std::string_view t, size_t i, bool at_end) {
  const size_t n = t.size();
  // Most records hold no double quote: the first line end ends them.
  // The line's LF, with no double quote before it, ends it (or a CR before it does): two byte
  // searches in place of a walk that tests each byte three times.
  if (const void* lf = i < n ? std::memchr(t.data() + i, '\n', n - i) : nullptr; lf != nullptr) {
    const size_t at = static_cast<size_t>(static_cast<const char*>(lf) - t.data());
    if (std::memchr(t.data() + i, '"', at - i) == nullptr) return true;
  }
  size_t j = i;
  while (j < n && t[j] != '"' && t[j] != '\r' && t[j] != '\n') ++j;
  if (j >= n) return at_end;
  if (t[j] != '"') return t[j] == '\n' || j + 1 < n || at_end;
  for (;;) {
    while (i < n && t[i] == ' ') ++i;
    if (i < n && t[i] == '"') {
      for (++i;; ++i) {
        if (i >= n) return at_end;  // an unclosed quote runs to the end of the text
        if (t[i] != '"') continue;
        if (i + 1 >= n) {
          if (!at_end) return false;  // "" or " alone: the next byte decides
          break;
        }
        if (t[i + 1] != '"') break;
        ++i;
      }
      ++i;
    }
    while (i < n && t[i] != ',' && t[i] != '\r' && t[i] != '\n') ++i;
    if (i >= n) return at_end;
    if (t[i] != ',') return t[i] == '\n' || i + 1 < n || at_end;
    ++i;
  }
}

}  // namespace

RecordReader::RecordReader(TextSource& source, uint64_t start, uint64_t end, size_t piece)
    : source_(&source), piece_(std::max<size_t>(piece, 1)), base_(start), end_(std::max(start, end)) {}

void RecordReader::HoldRecord() {
  if (source_ == nullptr) return;
  while (!RecordEndsWithin(t_, pos_, base_ + t_.size() >= end_)) {
    // What is before the record goes; then a piece more, or as much again as the record so
    // far, so that a long record is read in a few steps.
    held_.erase(0, pos_);
    base_ += pos_;
    pos_ = 0;
    const size_t had = held_.size();
    const uint64_t left = end_ - (base_ + had);
    const size_t want = static_cast<size_t>(std::min<uint64_t>(left, std::max(piece_, had)));
    held_.resize(had + want);
    const size_t got = source_->Read(base_ + had, std::span<char>(held_.data() + had, want));
    held_.resize(had + got);
    if (got == 0) end_ = base_ + had;  // the source ended sooner (a file cut short meanwhile)
    t_ = held_;
  }
}

bool RecordReader::NextRecord() {
  Item rest;
  while (NextItem(rest)) {
  }
  if (base_ + pos_ >= end_) return false;
  HoldRecord();
  if (base_ + pos_ >= end_) return false;
  record_line_ = line_;
  in_record_ = true;
  return true;
}

bool RecordReader::NextItem(Item& item) {
  if (!in_record_) return false;
  const std::string_view t = t_;
  size_t i = pos_;
  while (i < t.size() && t[i] == ' ') ++i;
  item = Item{};
  item.line = line_;
  // A line end inside quotes is counted as the line it is: CR LF as one.
  auto pass_line_end = [&](size_t& at) {
    at += t[at] == '\r' && at + 1 < t.size() && t[at + 1] == '\n' ? 2 : 1;
    ++line_;
  };
  // A comma, a double quote, CR and LF are all below 0x40, never the trail byte of a
  // double-byte character, so a byte search finds them only where they stand as themselves.
  if (i < t.size() && t[i] == '"') {
    const size_t start = ++i;
    for (;;) {
      if (i >= t.size()) {
        item.text = t.substr(start);
        item.unclosed = true;
        pos_ = t.size();
        in_record_ = false;
        return true;
      }
      const char c = t[i];
      if (c == '"') {
        if (i + 1 < t.size() && t[i + 1] == '"') {
          item.doubled_quotes = true;
          i += 2;
          continue;
        }
        break;
      }
      if (c == '\r' || c == '\n') {
        item.line_ends = true;
        pass_line_end(i);
      } else {
        ++i;
      }
    }
    item.text = t.substr(start, i - start);
    ++i;
    while (i < t.size() && t[i] != ',' && t[i] != '\r' && t[i] != '\n') ++i;
  } else {
    const size_t start = i;
    while (i < t.size() && t[i] != ',' && t[i] != '\r' && t[i] != '\n') ++i;
    item.text = t.substr(start, i - start);
  }
  if (i < t.size() && t[i] == ',') {
    pos_ = i + 1;  // a comma at the end of a line is followed by an empty item
    return true;
  }
  if (i < t.size()) pass_line_end(i);
  pos_ = i;
  in_record_ = false;
  return true;
}

std::string_view ItemValue(const Item& item, std::string& buffer) {
  if (!item.doubled_quotes && !item.line_ends) return item.text;
  buffer.clear();
  const std::string_view t = item.text;
  for (size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (c == '\r' || c == '\n') {
      buffer += ' ';
      if (c == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
    } else {
      buffer += c;
      if (c == '"' && item.doubled_quotes) ++i;  // the second of the pair
    }
  }
  return buffer;
}

bool IsBlankItem(const Item& item) {
  // Called for every item of the file: a plain walk, which for most items stops at the first
  // byte (find_first_not_of searches its set for each byte).
  for (const char c : item.text)
    if (c != ' ' && !(item.line_ends && (c == '\r' || c == '\n'))) return false;
  return true;
}

Encoding DetectEncoding(std::string_view bytes) {
  MemorySource whole(bytes);
  return MeasureText(whole, 64u << 10).encoding;
}

TextExtent MeasureText(TextSource& source, size_t piece) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  TextExtent out;
  std::string held;  // what is left to look at, from offset at
  uint64_t at = 0;
  std::vector<char> buffer(std::max<size_t>(piece, 1));
  bool marked = false, decided = false, valid = true, beyond_ascii = false, cut = false;
  for (bool last = false; !last;) {
    const size_t got = source.Read(at + held.size(), buffer);
    last = got == 0;
    // The end mark and what follows it are looked for in the new bytes alone.
    const std::string_view fresh(buffer.data(), got);
    if (!cut) {
      if (const size_t mark = fresh.find('\x1A'); mark != std::string_view::npos) {
        cut = true;
        out.end = at + held.size() + mark;
        out.unread_after_end = fresh.find_first_not_of("\r\n\x1A", mark) != std::string_view::npos;
      }
    } else if (!out.unread_after_end) {
      out.unread_after_end = fresh.find_first_not_of("\r\n\x1A") != std::string_view::npos;
    }
    held.append(fresh);
    if (!decided) {
      if (held.size() < kMark.size() && !last) continue;
      decided = true;
      marked = held.starts_with(kMark);
    }
    size_t pos = 0;
    if (marked || !valid) {
      pos = held.size();
    } else {
      while (pos < held.size()) {
        // ASCII is passed over eight bytes at a time.
        uint64_t eight;
        if (held.size() - pos >= sizeof eight) {
          std::memcpy(&eight, held.data() + pos, sizeof eight);
          if ((eight & 0x8080808080808080u) == 0) {
            pos += sizeof eight;
            continue;
          }
        }
        if (static_cast<uint8_t>(held[pos]) < 0x80) {
          ++pos;
          continue;
        }
        // A character cut by the end of the piece is looked at again with the next one.
        if (held.size() - pos < 4 && !last) break;
        if (!text::sjis::DecodeUtf8(held, pos)) {
          valid = false;
          pos = held.size();
          break;
        }
        beyond_ascii = true;
      }
    }
    held.erase(0, pos);
    at += pos;
  }
  if (!cut) out.end = at + held.size();
  if (marked) {
    out.encoding = {true, kMark.size()};
  } else if (valid) {
    out.encoding = {beyond_ascii, 0};
  }
  return out;
}

bool Utf8ToSjis(std::string_view utf8, std::string& out, Unconvertible& bad) {
  for (size_t pos = 0; pos < utf8.size();) {
    if (static_cast<uint8_t>(utf8[pos]) < 0x80) {
      out += utf8[pos++];
      continue;
    }
    const size_t at = pos;
    const std::optional<char32_t> cp = text::sjis::DecodeUtf8(utf8, pos);
    if (!cp) {
      bad = {true, static_cast<uint8_t>(utf8[at])};
      return false;
    }
    if (!text::sjis::AppendFromUnicode(out, *cp)) {
      bad = {false, static_cast<uint32_t>(*cp)};
      return false;
    }
  }
  return true;
}

NumberFault ParseNumber(std::string_view item, int& value) {
  const std::string_view s = TrimBlanks(item);
  value = 0;
  if (s.empty()) return NumberFault::kNone;
  size_t i = 0;
  const bool negative = s[0] == '-';
  if (s[0] == '-' || s[0] == '+') ++i;

  // The integer part is summed only while it can still be in range, so no digit string
  // overflows; more digits than that are out of range once the syntax is known to be right.
  long whole = 0;
  bool big = false;
  size_t digits = 0;
  for (; i < s.size() && IsDigit(s[i]); ++i, ++digits) {
    if (whole > 100000) {
      big = true;
    } else {
      whole = whole * 10 + (s[i] - '0');
    }
  }
  int first_fraction = 0;   // the first digit after the point
  bool more_fraction = false;  // any non-zero digit after that one
  if (i < s.size() && s[i] == '.') {
    ++i;
    for (size_t k = 0; i < s.size() && IsDigit(s[i]); ++i, ++k, ++digits) {
      if (k == 0) {
        first_fraction = s[i] - '0';
      } else if (s[i] != '0') {
        more_fraction = true;
      }
    }
  }
  if (digits == 0 || i != s.size()) return NumberFault::kNotDecimal;
  if (big) return NumberFault::kOutOfRange;

  // A half goes to the even neighbour, as the screen's centring does.
  if (first_fraction > 5 || (first_fraction == 5 && (more_fraction || whole % 2 == 1))) ++whole;
  const long signed_value = negative ? -whole : whole;
  if (!InIntRange(signed_value)) return NumberFault::kOutOfRange;
  value = static_cast<int>(signed_value);
  return NumberFault::kNone;
}

bool AppendDishLine(const Dish& d, std::string& out) {
  bool faithful = true;
  auto text = [&](std::string_view field) {
    faithful &= AppendText(field, out);
    out += ',';
  };
  auto number = [&](int n) {
    AppendNumber(n, out);
    out += ',';
  };
  text(d.mizoran);
  text(d.janru);
  text(d.book);
  number(d.page);
  number(d.jikan);
  number(d.cal);
  text(d.hizuke);
  const std::string_view zairyou = d.zairyou;
  for (size_t i = 0; i < kIngredients; ++i) {
    text(zairyou.substr(std::min(zairyou.size(), i * kIngredientWidth), kIngredientWidth));
  }
  faithful &= AppendText(d.memo, out);
  out += "\r\n";
  return faithful;
}

}  // namespace store::csv
