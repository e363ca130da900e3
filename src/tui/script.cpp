/*
 * Turns script text into key and control steps, one per call of the reader. ScriptReader::Next
 * skips blanks and # comments, then yields either one character of a quoted string or one
 * angle-bracket token, which ParseAngle resolves through the key table or by its own rules.
 * Position, line number and quote state stay in the reader between calls, so each call must be
 * given the same text. CheckScript, ParseScript and ScriptText all go through this reader, so they
 * agree on what is a valid script and differ in what they keep.
 */
#include "tui/script.h"

#include <cctype>
#include <map>

#include "tui/keys.h"
#include "text/sjis.h"

namespace tui {
namespace {

// Built on the first call and never deleted, so the reference stays valid even during program
// exit. The std::less<> comparator lets find take a string_view without building a string.
const std::map<std::string, std::string, std::less<>>& NamedKeys() {
  static const auto* keys = new std::map<std::string, std::string, std::less<>>{
      {"RET", key::kRet},
      {"ESC", key::kEsc},
      {"TAB", key::kTab},
      {"BS", key::kBs},
      {"SPACE", " "},
      {"CTRL-K", key::kCtrlK},
      {"UP", key::Special(key::kUp)},
      {"DOWN", key::Special(key::kDown)},
      {"LEFT", key::Special(key::kLeft)},
      {"RIGHT", key::Special(key::kRight)},
      {"ROLLUP", key::Special(key::kRollUp)},
      {"ROLLDOWN", key::Special(key::kRollDown)},
      {"INS", key::Special(key::kIns)},
      {"DEL", key::Special(key::kDel)},
      {"CLR", key::Special(key::kClr)},
      {"HELP", key::Special(key::kHelp)},
      {"F1", key::Special(59)},
      {"F2", key::Special(60)},
      {"F3", key::Special(61)},
      {"F4", key::Special(62)},
      {"F5", key::Special(63)},
      {"F6", key::Special(64)},
      {"F7", key::Special(65)},
      {"F8", key::Special(66)},
      {"F9", key::Special(67)},
      {"F10", key::Special(68)},
  };
  return *keys;
}

bool ParseInt(std::string_view s, int& out) {
  // At most nine digits, so the largest value, 999999999, fits a 32-bit int and the sum below
  // cannot overflow. A sign is not a digit, so "-5" fails. The result is stored only on success.
  if (s.empty() || s.size() > 9) return false;
  int v = 0;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  return true;
}

bool ParseHexByte(std::string_view s, char& out) {
  // Exactly two hex digits get past this test, so std::stoi below cannot throw: "0d" gives 13.
  if (s.size() != 2 || !std::isxdigit(static_cast<unsigned char>(s[0])) ||
      !std::isxdigit(static_cast<unsigned char>(s[1])))
    return false;
  out = static_cast<char>(std::stoi(std::string(s), nullptr, 16));
  return true;
}

// The words of an angle-bracket token, split at blanks: "RAW 0d 0a" -> RAW, 0d, 0a.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    size_t start = i;
    while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    // The views point into s, so they last only as long as the caller's text. After trailing
    // blanks start equals i, and the test drops that empty word.
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

// Fills step and returns true, or sets why and returns false with step untouched. The one-line
// returns use the comma operator: the assignment runs first, then the last operand is returned.
bool ParseAngle(std::string_view body, ScriptStep& step, std::string& why) {
  auto words = Words(body);
  if (words.empty()) return why = "empty <>", false;
  std::string_view head = words[0];
  using Kind = ScriptStep::Kind;
  // Only a lone word can name a key, so <RET 2> ends as an unknown token, while a bare <TICK> or
  // <RAW> passes through this block to its own message below.
  if (words.size() == 1) {
    if (auto it = NamedKeys().find(head); it != NamedKeys().end()) {
      step = {Kind::kKey, it->second, 0};
      return true;
    }
    if (head == "S-ROLLUP") return step = {Kind::kShiftKey, key::Special(key::kRollUp), 0}, true;
    if (head == "S-ROLLDOWN") return step = {Kind::kShiftKey, key::Special(key::kRollDown), 0}, true;
    if (head == "S-UP") return step = {Kind::kShiftKey, key::Special(key::kUp), 0}, true;
    if (head == "S-DOWN") return step = {Kind::kShiftKey, key::Special(key::kDown), 0}, true;
    if (head == "GRPH") return step = {Kind::kGrph, "", 0}, true;
    if (head == "IDLE") return step = {Kind::kIdle, "", 0}, true;
    if (head == "SNAP") return step = {Kind::kSnap, "", 0}, true;
  }
  if (head == "TICK") {
    int n = 0;
    if (words.size() != 2 || !ParseInt(words[1], n)) return why = "<TICK n> needs one number", false;
    step = {Kind::kTick, "", n};
    return true;
  }
  if (head == "RAW") {
    if (words.size() < 2) return why = "<RAW> needs hex bytes", false;
    // All the bytes go into one step, so <RAW 0d 0a> is a single key string of two bytes, not two
    // keys.
    std::string bytes;
    for (size_t i = 1; i < words.size(); ++i) {
      char b;
      if (!ParseHexByte(words[i], b)) return why = "bad hex byte in <RAW>", false;
      bytes.push_back(b);
    }
    step = {Kind::kKey, bytes, 0};
    return true;
  }
  why = "unknown token <" + std::string(body) + ">";
  return false;
}

}  // namespace

ScriptReader::Result ScriptReader::Next(std::string_view text, ScriptStep& step,
                                        std::string& error) {
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(line_) + ": " + why;
    return Result::kFault;
  };
  for (;;) {
    // A quoted string gives one step per character, so Next returns in mid-string and in_quote_
    // brings the following call back to this branch.
    if (in_quote_) {
      if (pos_ >= text.size()) {
        // By now line_ has counted to the end of the text, so the fault is moved back to the line
        // where the quote opened.
        line_ = quote_line_;
        return fail("unclosed quote");
      }
      const char d = text[pos_];
      if (d == '"') {
        in_quote_ = false;
        ++pos_;
        continue;
      }
      if (d == '\n') ++line_;
      // A backslash is an escape only before a quote or another backslash; before anything else it
      // is decoded as a character of its own.
      if (d == '\\' && pos_ + 1 < text.size() && (text[pos_ + 1] == '"' || text[pos_ + 1] == '\\')) {
        step = {ScriptStep::Kind::kKey, std::string(1, text[pos_ + 1]), 0};
        pos_ += 2;
        return Result::kStep;
      }
      auto cp = text::sjis::DecodeUtf8(text, pos_);
      if (!cp) return fail("malformed UTF-8");
      std::string bytes = text::sjis::FromUnicode(*cp);
      if (bytes.empty()) return fail("a character with no Shift-JIS form");
      step = {ScriptStep::Kind::kKey, std::move(bytes), 0};
      return Result::kStep;
    }
    if (pos_ >= text.size()) return Result::kEnd;
    const char c = text[pos_];
    if (c == '\n') {
      ++line_, ++pos_;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      ++pos_;
    } else if (c == '#') {
      while (pos_ < text.size() && text[pos_] != '\n') ++pos_;
    } else if (c == '"') {
      in_quote_ = true;
      quote_line_ = line_;
      ++pos_;
    } else if (c == '<') {
      // A token ends on its own line: the search stops at the line end, so a long line of
      // tokens is read once, not once per token.
      size_t end = pos_ + 1;
      while (end < text.size() && text[end] != '>' && text[end] != '\n') ++end;
      if (end >= text.size() || text[end] != '>') return fail("unclosed <");
      std::string why;
      // The substring leaves out both brackets: for <RET> at offset 0, end is 4 and the body is
      // the three bytes from offset 1.
      if (!ParseAngle(text.substr(pos_ + 1, end - pos_ - 1), step, why)) return fail(why);
      pos_ = end + 1;
      return Result::kStep;
    } else {
      // A bare word is a fault; it is read up to the next blank only so that the message can show
      // it.
      size_t end = pos_;
      while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
      return fail("unknown token " + std::string(text.substr(pos_, end - pos_)));
    }
  }
}

bool ScriptText::Next(ScriptStep& step) {
  return reader_.Next(text_, step, error_) == ScriptReader::Result::kStep;
}

bool CheckScript(std::string_view text, std::string& error) {
  ScriptReader reader;
  ScriptStep step;
  ScriptReader::Result r;
  while ((r = reader.Next(text, step, error)) == ScriptReader::Result::kStep) {
  }
  return r == ScriptReader::Result::kEnd;
}

// On a fault, steps keeps what was read before it, so the caller must check the result before
// using them.
bool ParseScript(std::string_view text, std::vector<ScriptStep>& steps, std::string& error) {
  steps.clear();
  ScriptReader reader;
  ScriptStep step;
  ScriptReader::Result r;
  while ((r = reader.Next(text, step, error)) == ScriptReader::Result::kStep) steps.push_back(step);
  return r == ScriptReader::Result::kEnd;
}

}  // namespace tui
