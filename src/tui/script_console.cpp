/*
 * Plays a script as if it were the keyboard and writes the screen out as text. PollKey pulls steps
 * through NextStep until one answers the poll, writing snapshots on the way, and throws InputEnded
 * after the final snapshot when the steps run out. Ticks add up in tick_seconds_, which Now adds
 * to the fixed or system clock. The date helpers at the end do their arithmetic through time_t.
 */
#include "tui/script_console.h"

#include <cstdio>
#include <ctime>

#include "tui/keys.h"

namespace tui {

ScriptConsole::ScriptConsole(std::vector<ScriptStep> steps, std::optional<DateTime> clock,
                             bool colours, std::ostream& out)
    : steps_(std::move(steps)), clock_(clock), colours_(colours), out_(out) {}

ScriptConsole::ScriptConsole(ScriptText script, std::optional<DateTime> clock, bool colours,
                             std::ostream& out)
    : text_(std::move(script)), clock_(clock), colours_(colours), out_(out) {}

bool ScriptConsole::NextStep(ScriptStep& step) {
  // A console built from a ScriptText reads only from it; the step vector serves the other
  // constructor.
  if (text_) return text_->Next(step);
  if (next_ >= steps_.size()) return false;
  step = steps_[next_++];
  return true;
}

std::string ScriptConsole::PollKey() {
  // Cleared on every poll, so a shift or GRPH step holds for one poll only.
  modifiers_ = 0;
  // Until started_ is set, polls get no key and use up no step.
  if (!started_) return "";
  ScriptStep step;
  for (;;) {
    if (!NextStep(step)) {
      // The snapshot must come before the throw, which leaves this function.
      WriteSnapshot(true);
      throw InputEnded{0};
    }
    switch (step.kind) {
      case ScriptStep::Kind::kSnap:
        WriteSnapshot(false);
        continue;
      case ScriptStep::Kind::kTick:
        tick_seconds_ += step.seconds;
        return "";
      case ScriptStep::Kind::kKey:
        return step.key;
      case ScriptStep::Kind::kShiftKey:
        modifiers_ = key::kShiftBit;
        return step.key;
      case ScriptStep::Kind::kGrph:
        modifiers_ = key::kGrphBit;
        return "";
      case ScriptStep::Kind::kIdle:
        return "";
    }
  }
}

DateTime ScriptConsole::Now() const {
  if (clock_) return AddSeconds(*clock_, tick_seconds_);
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  time_t secs = ts.tv_sec + tick_seconds_;
  tm local{};
  localtime_r(&secs, &local);
  // Nanoseconds become hundredths: 250,000,000 gives 25.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
          local.tm_min,         local.tm_sec,     static_cast<int>(ts.tv_nsec / 10'000'000)};
}

void ScriptConsole::Finish() { WriteSnapshot(true); }

void ScriptConsole::WriteSnapshot(bool final) {
  // Once the final snapshot is out, later calls write nothing, so Finish after the script's end
  // does not print it twice.
  if (finished_) return;
  if (final) finished_ = true;
  std::string header = final ? "=== end" : "=== snap " + std::to_string(++snaps_);
  out_ << header << " cursor " << cursor_row() << ' ' << cursor_col() << ' '
       << (cursor_shown() ? "shown" : "hidden") << " beeps " << beeps_ << '\n';
  for (int r = 1; r <= Screen::kRows; ++r) out_ << screen_.RowText(r) << '\n';
  if (colours_)
    for (int r = 1; r <= Screen::kRows; ++r) out_ << screen_.RowColours(r) << '\n';
  out_.flush();
}

std::optional<DateTime> ParseDateTime(std::string_view text) {
  DateTime t;
  char extra;
  std::string s(text);
  // The trailing %c matches only if text follows the seconds; that makes seven conversions, so
  // anything but six is refused.
  if (std::sscanf(s.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &t.year, &t.month, &t.day, &t.hour,
                  &t.minute, &t.second, &extra) != 6)
    return std::nullopt;
  if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.hour > 23 || t.minute > 59 ||
      t.second > 59 || t.hour < 0 || t.minute < 0 || t.second < 0)
    return std::nullopt;
  // AddSeconds normalises impossible dates: 2023-02-30 comes back as March 2, and the mismatch
  // rejects it.
  DateTime check = AddSeconds(t, 0);
  if (check.day != t.day || check.month != t.month) return std::nullopt;
  return t;
}

namespace {

tm Parts(const DateTime& t) {
  tm parts{};
  parts.tm_year = t.year - 1900;
  parts.tm_mon = t.month - 1;
  parts.tm_mday = t.day;
  parts.tm_hour = t.hour;
  parts.tm_min = t.minute;
  parts.tm_sec = t.second;
  return parts;
}

DateTime UtcOf(time_t secs, int centi) {
  tm out{};
  gmtime_r(&secs, &out);
  return {out.tm_year + 1900, out.tm_mon + 1, out.tm_mday, out.tm_hour, out.tm_min, out.tm_sec, centi};
}

}  // namespace

// timegm and gmtime_r both work in UTC, so no daylight-saving shift enters: 23:59:50 plus 15 is
// 00:00:05 the next day. The hundredths pass through unchanged.
DateTime AddSeconds(const DateTime& t, long n) {
  tm parts = Parts(t);
  return UtcOf(timegm(&parts) + n, t.centi);
}

DateTime ToUtc(const DateTime& local) {
  tm parts = Parts(local);
  // A negative value makes mktime work out whether daylight saving applies on that date; the 0
  // left by Parts would claim standard time.
  parts.tm_isdst = -1;
  const time_t secs = mktime(&parts);
  // When mktime returns -1 the fields go back unconverted, with the hundredths set to 0 as in the
  // normal case.
  if (secs == static_cast<time_t>(-1)) return {local.year, local.month, local.day, local.hour, local.minute, local.second, 0};
  return UtcOf(secs, 0);
}

}  // namespace tui
