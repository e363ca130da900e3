#include "tui/script.h"

#include <cctype>
#include <map>

#include "tui/keys.h"
#include "tui/sjis.h"

namespace tui {
namespace {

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
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

bool ParseAngle(std::string_view body, std::vector<ScriptStep>& steps, std::string& why) {
  auto words = Words(body);
  if (words.empty()) return why = "empty <>", false;
  std::string_view head = words[0];
  using Kind = ScriptStep::Kind;
  if (words.size() == 1) {
    if (auto it = NamedKeys().find(head); it != NamedKeys().end()) {
      steps.push_back({Kind::kKey, it->second, 0});
      return true;
    }
    if (head == "S-ROLLUP") return steps.push_back({Kind::kShiftKey, key::Special(key::kRollUp), 0}), true;
    if (head == "S-ROLLDOWN")
      return steps.push_back({Kind::kShiftKey, key::Special(key::kRollDown), 0}), true;
    if (head == "GRPH") return steps.push_back({Kind::kGrph, "", 0}), true;
    if (head == "IDLE") return steps.push_back({Kind::kIdle, "", 0}), true;
    if (head == "SNAP") return steps.push_back({Kind::kSnap, "", 0}), true;
  }
  if (head == "TICK") {
    int n = 0;
    if (words.size() != 2 || !ParseInt(words[1], n)) return why = "<TICK n> needs one number", false;
    steps.push_back({Kind::kTick, "", n});
    return true;
  }
  if (head == "RAW") {
    if (words.size() < 2) return why = "<RAW> needs hex bytes", false;
    std::string bytes;
    for (size_t i = 1; i < words.size(); ++i) {
      char b;
      if (!ParseHexByte(words[i], b)) return why = "bad hex byte in <RAW>", false;
      bytes.push_back(b);
    }
    steps.push_back({Kind::kKey, bytes, 0});
    return true;
  }
  why = "unknown token <" + std::string(body) + ">";
  return false;
}

}  // namespace

bool ParseScript(std::string_view text, std::vector<ScriptStep>& steps, std::string& error) {
  steps.clear();
  int line = 1;
  size_t i = 0;
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(line) + ": " + why;
    return false;
  };
  while (i < text.size()) {
    char c = text[i];
    if (c == '\n') {
      ++line, ++i;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '#') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '"') {
      const int start_line = line;
      ++i;
      bool closed = false;
      while (i < text.size()) {
        char d = text[i];
        if (d == '"') {
          closed = true, ++i;
          break;
        }
        if (d == '\n') ++line;
        if (d == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\')) {
          steps.push_back({ScriptStep::Kind::kKey, std::string(1, text[i + 1]), 0});
          i += 2;
          continue;
        }
        size_t pos = i;
        auto cp = sjis::DecodeUtf8(text, pos);
        if (!cp) return fail("malformed UTF-8");
        std::string bytes = sjis::FromUnicode(*cp);
        if (bytes.empty()) return fail("a character with no Shift-JIS form");
        steps.push_back({ScriptStep::Kind::kKey, bytes, 0});
        i = pos;
      }
      if (!closed) {
        line = start_line;
        return fail("unclosed quote");
      }
    } else if (c == '<') {
      size_t end = text.find('>', i);
      size_t nl = text.find('\n', i);
      if (end == std::string_view::npos || (nl != std::string_view::npos && nl < end))
        return fail("unclosed <");
      std::string why;
      if (!ParseAngle(text.substr(i + 1, end - i - 1), steps, why)) return fail(why);
      i = end + 1;
    } else {
      size_t end = i;
      while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
      return fail("unknown token " + std::string(text.substr(i, end - i)));
    }
  }
  return true;
}

}  // namespace tui
