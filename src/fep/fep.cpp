#include "fep/fep.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "fep/remote.h"
#include "text/sjis.h"

namespace fep {

namespace {

using session::FepState;
using Kind = FepState::Kind;
using text::sjis::Sj;

// Says once, on the message line, that switching has stopped, and keeps it there until the
// next key, which only takes the notice away. The screen and the cursor are put back as they were.
void ShowGiveUpNotice(session::Program& p) {
  tui::Console& con = p.con;
  const int row = con.cursor_row(), col = con.cursor_col();
  const bool shown = con.cursor_shown();
  p.msg.WarnUntilKey(Sj(u8"入力方式の切替を止めました(応答がありません)."), 24);
  con.Locate(row, col);
  con.ShowCursor(shown);
}

// One run of the tool under the limit. A run that had to be killed ends all switching for
// the rest of the run: the next field would only wait as long again.
RunResult Call(session::Program& p, const std::string& tool, const std::vector<std::string>& args,
               bool capture) {
  RunResult r = RunBriefly(tool, args, capture, p.fep.limit);
  if (r.started && !r.finished && !p.fep.gave_up) {
    p.fep.gave_up = true;
    if (!p.fep.ending) ShowGiveUpNotice(p);
  }
  return r;
}

// The text of a tool's answer without the blanks and line end around it.
std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// ibus names the engine in use; nothing when it did not answer properly.
std::optional<std::string> CurrentEngine(session::Program& p) {
  RunResult r = Call(p, p.fep.remote, {"engine"}, true);
  const std::string_view name = Trimmed(r.output);
  if (!r.finished || r.status != 0 || name.empty()) return std::nullopt;
  return std::string(name);
}

// The engines the user has set up, in their order.
std::vector<std::string> PreloadEngines(session::Program& p) {
  if (p.fep.gsettings.empty() || p.fep.gave_up) return {};
  RunResult r =
      Call(p, p.fep.gsettings, {"get", "org.freedesktop.ibus.general", "preload-engines"}, true);
  if (!r.finished || r.status != 0) return {};
  return ParseEngineList(r.output);
}

void UseEngine(session::Program& p, const std::string& engine) {
  if (!p.fep.gave_up) Call(p, p.fep.remote, {"engine", engine}, false);
}

// The first preloaded engine that is (or is not) a keyboard layout; empty when there is none.
std::string FirstPreloaded(session::Program& p, bool layout) {
  for (const std::string& engine : PreloadEngines(p))
    if (IsLayout(engine) == layout) return engine;
  return "";
}

// ibus has no on and off: "on" is an input method engine in use, "off" a keyboard layout.
void IbusOn(session::Program& p, std::optional<std::string> current) {
  if (!current) current = CurrentEngine(p);
  if (!current || !IsLayout(*current)) return;  // unknown, or an input method already
  const std::string engine = FirstPreloaded(p, false);
  if (engine.empty()) return;
  p.fep.layout = *current;
  UseEngine(p, engine);
  p.fep.on = !p.fep.gave_up;
}

// Back to the layout "ON" left, or, when the input method was on without us, the first
// layout the user has set up.
void IbusOff(session::Program& p, std::optional<std::string> current) {
  p.fep.on = false;
  if (!current) current = CurrentEngine(p);
  if (!current || IsLayout(*current)) return;
  const std::string layout = p.fep.layout.empty() ? FirstPreloaded(p, true) : p.fep.layout;
  if (!layout.empty()) UseEngine(p, layout);
}

int IbusState(session::Program& p, std::optional<std::string> current) {
  if (!current) current = CurrentEngine(p);
  return current && !IsLayout(*current) ? 1 : -1;
}

// fcitx: "-o" on, "-c" off.
void Send(session::Program& p, const char* option) { Call(p, p.fep.remote, {option}, false); }

// The no-argument form prints 2 while the input method is on (1 off, 0 not running).
int FcitxState(session::Program& p) {
  RunResult r = Call(p, p.fep.remote, {}, true);
  return r.finished && Trimmed(r.output) == "2" ? 1 : -1;
}

// Finds the tool. ibus counts only when it names the engine in use within the limit (it is
// installed on many desktops that run another input method); that answer is returned, for the
// first command to use.
std::optional<std::string> Detect(session::Program& p) {
  FepState& s = p.fep;
  s.saved1 = -1;
  s.saved2 = -1;
  const char* path = std::getenv("PATH");
  if (path == nullptr) return std::nullopt;
  for (const char* name : {"fcitx5-remote", "fcitx-remote"}) {
    s.remote = FindOnPath(path, name);
    if (!s.remote.empty()) {
      s.kind = Kind::kFcitx;
      return std::nullopt;
    }
  }
  s.remote = FindOnPath(path, "ibus");
  if (s.remote.empty()) return std::nullopt;
  std::optional<std::string> current = CurrentEngine(p);
  if (!current) {
    s.remote.clear();
    return std::nullopt;
  }
  s.kind = Kind::kIbus;
  s.gsettings = FindOnPath(path, "gsettings");
  return current;
}

}  // namespace

void FepControl(session::Program& p, std::string_view command) {
  FepState& s = p.fep;
  const bool known = command == "ON" || command == "OFF" || command == "SAVE" ||
                     command == "LOAD" || command == "SAVE2" || command == "LOAD2";
  if (!known || s.gave_up) return;
  std::optional<std::string> current;
  if (!s.detected()) current = Detect(p);
  if (s.kind == Kind::kNone || s.gave_up) return;

  const bool ibus = s.kind == Kind::kIbus;
  // Only ever switches on again: a saved off leaves the input method as it is.
  const bool load = (command == "LOAD" && s.saved1 == 1) || (command == "LOAD2" && s.saved2 == 1);
  if (command == "ON" || load) {
    if (ibus) {
      IbusOn(p, current);
    } else {
      Send(p, "-o");
      s.on = !s.gave_up;
    }
  } else if (command == "OFF") {
    if (ibus) {
      IbusOff(p, current);
    } else {
      Send(p, "-c");
      s.on = false;
    }
  } else if (command == "SAVE" || command == "SAVE2") {
    (command == "SAVE" ? s.saved1 : s.saved2) = ibus ? IbusState(p, current) : FcitxState(p);
  }
}

void FepOn(session::Program& p) {
  if (p.settings.fep == "ON") FepControl(p, "ON");
}

void FepOff(session::Program& p) { FepControl(p, "OFF"); }

void FepOffAtExit(session::Program& p) {
  p.fep.ending = true;
  FepControl(p, "OFF");
}

bool IsLayout(std::string_view engine) { return engine.starts_with("xkb:"); }

std::vector<std::string> ParseEngineList(std::string_view text) {
  size_t i = 0;
  auto blanks = [&] {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
      ++i;
  };
  blanks();
  if (text.substr(i).starts_with("@as")) {  // the type gsettings writes before an empty list
    i += 3;
    blanks();
  }
  if (i >= text.size() || text[i] != '[') return {};
  ++i;
  std::vector<std::string> names;
  blanks();
  if (i < text.size() && text[i] == ']') {
    ++i;
  } else {
    for (;;) {
      blanks();
      if (i >= text.size() || (text[i] != '\'' && text[i] != '"')) return {};
      const char quote = text[i++];
      std::string name;
      for (;; ++i) {
        if (i >= text.size()) return {};
        if (text[i] == quote) break;
        if (text[i] == '\\' && ++i >= text.size()) return {};
        name += text[i];
      }
      ++i;
      if (!name.empty() && name.front() != '-') names.push_back(std::move(name));
      blanks();
      if (i < text.size() && text[i] == ',') {
        ++i;
        continue;
      }
      if (i < text.size() && text[i] == ']') {
        ++i;
        break;
      }
      return {};
    }
  }
  blanks();
  return i == text.size() ? names : std::vector<std::string>{};
}

std::chrono::milliseconds ToolLimit(const char* environment_value) {
  constexpr std::chrono::milliseconds kDefault{200};
  if (environment_value == nullptr || *environment_value == '\0') return kDefault;
  long ms = 0;
  for (const char* c = environment_value; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return kDefault;
    ms = ms * 10 + (*c - '0');
    if (ms > 60000) return kDefault;
  }
  return ms >= 1 ? std::chrono::milliseconds(ms) : kDefault;
}

}  // namespace fep
