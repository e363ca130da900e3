#include "config/config.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "store/typed_name.h"
#include "text/sjis.h"
#include "text/text.h"

namespace config {
namespace {

constexpr size_t kKeyCount = std::size(kKeys);

// The setting each key of kKeys stores into, in the same order. MIZORANFILE also sets
// shown_file when reading; writing takes mizoran_file alone.
constexpr std::string Settings::*kFields[kKeyCount] = {
    &Settings::mizoran_file, &Settings::janru_file, &Settings::book_file, &Settings::zairyou_file,
    &Settings::alarm,        &Settings::learn,      &Settings::display,   &Settings::fep};

constexpr size_t kAlarm = 4, kLearn = 5, kDisplay = 6, kFep = 7;

// Where needle starts in text, trying only character starts: a key's letters may be the trail
// byte of a double-byte character (0x82 0x61 ends in 'a'), and that is no match. ("=" is
// below the trail bytes, which start at 0x40, so for it the walk changes nothing.)
size_t FindAtCharacter(std::string_view text, std::string_view needle) {
  size_t i = 0;
  while (i < text.size()) {
    if (text.substr(i, needle.size()) == needle) return i;
    i += text::sjis::CharLength(text, i);
  }
  return std::string_view::npos;
}

// Keys are looked for before the first "=": a value is the user's text (a file name such as
// MYALARM.MIZ) and names no key.
bool HasKey(std::string_view upper_line, size_t key) {
  const std::string_view before = upper_line.substr(0, FindAtCharacter(upper_line, "="));
  return FindAtCharacter(before, kKeys[key]) != std::string_view::npos;
}

bool IsCommentOrEmpty(std::string_view line) { return line.empty() || line[0] == ';'; }

std::string KeyLine(size_t key, std::string_view value) {
  return std::string(kKeys[key]) + " = " + std::string(value);
}

// The file's lines as the original's text-mode read gave them: up to the end-of-file byte
// (0x1A) that DOS editors append, and with a lone CR ending a line as well; a file of CR-only
// line ends would otherwise be one line, and the exit would rewrite it as a single key.
store::Status ReadFileLines(const std::string& path, std::vector<std::string>& lines) {
  std::string bytes;
  store::Status read = store::ReadFile(path, bytes, kMaxConfigBytes);
  if (!read.ok()) return read;
  lines = store::SplitDosLines(bytes);
  return read;
}

}  // namespace

std::string LineValue(std::string_view line) {
  size_t eq = FindAtCharacter(line, "=");
  if (eq == std::string_view::npos) return "";
  return text::Trim(line.substr(eq + 1));
}

void ApplyLines(const std::vector<std::string>& lines, Settings& s) {
  for (const std::string& raw : lines) {
    std::string line = text::UpperSjis(raw);
    if (IsCommentOrEmpty(line)) continue;
    std::string value = LineValue(line);
    // Every key the line names takes its value.
    for (size_t k = 0; k < kKeyCount; ++k) {
      if (!HasKey(line, k)) continue;
      std::string stored = value;
      if (k == kAlarm || k == kLearn || k == kFep) {
        stored = value == "OFF" ? "OFF" : "ON";
      } else if (k == kDisplay) {
        stored = value == "COLOR" ? "COLOR" : "MONO";
      }
      s.*kFields[k] = stored;
      if (k == 0) s.shown_file = stored;
    }
  }
  ApplyDefaults(s);
}

std::vector<std::string> RewriteLines(const std::vector<std::string>& lines, const Settings& s) {
  std::vector<std::string> out;
  out.reserve(lines.size() + kKeyCount);
  unsigned has_line = 0;
  for (const std::string& raw : lines) {
    if (IsCommentOrEmpty(raw)) {
      out.push_back(text::Trim(raw));
      continue;
    }
    std::string line = text::UpperSjis(raw);
    // Keys are looked for in the line as read, as when reading, so a line belongs to the same
    // keys both ways; the last of them in key order gives the line written.
    std::string written = line;
    for (size_t k = 0; k < kKeyCount; ++k) {
      if (!HasKey(line, k)) continue;
      written = KeyLine(k, s.*kFields[k]);
      has_line |= KeyBit(k);
    }
    out.push_back(text::Trim(written));
  }
  for (size_t k = 0; k < kKeyCount; ++k)
    if ((s.set_keys & KeyBit(k)) != 0 && (has_line & KeyBit(k)) == 0) out.push_back(KeyLine(k, s.*kFields[k]));
  return out;
}

std::vector<std::string> FreshLines(const Settings& s) {
  std::vector<std::string> out;
  for (size_t k = 0; k < kKeyCount; ++k) {
    std::string value = s.*kFields[k];
    if (value.empty() && (k == kAlarm || k == kLearn || k == kFep)) value = "OFF";
    if (value.empty() && k == kDisplay) value = "COLOR";
    out.push_back(KeyLine(k, value));
  }
  return out;
}

void ApplyDefaults(Settings& s) {
  if (s.mizoran_file.empty()) {
    s.mizoran_file = "MIZORAN.MIZ";
    s.shown_file = s.mizoran_file;
  }
  if (s.janru_file.empty()) s.janru_file = "MIZORAN.JAN";
  if (s.book_file.empty()) s.book_file = "MIZORAN.BOO";
  if (s.zairyou_file.empty()) s.zairyou_file = "MIZORAN.ZAI";
}

store::Status Read(Settings& s) {
  const std::string path = store::HostPath(kConfigFile);
  // A first run has no configuration yet; it starts from the defaults.
  if (store::KindOf(path) == store::FileKind::kMissing) {
    ApplyDefaults(s);
    if (s.display.empty()) s.display = "COLOR";
    return store::Status::Ok();
  }
  std::vector<std::string> lines;
  store::Status read = ReadFileLines(path, lines);
  if (!read.ok()) {
    ApplyDefaults(s);
    return store::Status::Error(read.message() + text::sjis::Sj(u8" 既定の設定で続けます."));
  }
  ApplyLines(lines, s);
  return store::Status::Ok();
}

store::Status Write(const Settings& s) {
  const std::string path = store::HostPath(kConfigFile);
  std::vector<std::string> lines;
  if (store::KindOf(path) == store::FileKind::kMissing) {
    lines = FreshLines(s);
  } else {
    std::vector<std::string> old;
    // Writing fresh lines over a file that could not be read would throw its lines away.
    if (store::Status read = ReadFileLines(path, old); !read.ok()) return read;
    // An empty file has no line to keep, and without lines no setting would ever be saved.
    lines = old.empty() ? FreshLines(s) : RewriteLines(old, s);
  }
  return store::ReplaceFile(path, store::JoinCrLf(lines), kConfigTemp);
}

bool IsConfigurationFile(const std::string& host_path) {
  const size_t slash = host_path.rfind('/');
  const std::string name = slash == std::string::npos ? host_path : host_path.substr(slash + 1);
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0                 ? "/"
                                                          : host_path.substr(0, slash);
  const std::string upper = text::UpperSjis(name);
  if (store::SameFile(host_path, store::HostPath(kConfigFile))) return true;
  for (const char* file : {kConfigFile, kConfigTemp}) {
    if (store::SameFile(host_path, file)) return true;
    if (upper == file && store::SameFile(folder, ".")) return true;
  }
  return false;
}

}  // namespace config
