/*
 * Runs tables of key scripts and clock values through the script reader and the date functions.
 * Script text takes two routes, parsed whole into a vector of steps or checked first and then read
 * step by step, and the tables hold both routes to the same steps and the same error text. The
 * clock tests cover strict parsing of a date and time, adding seconds across calendar boundaries,
 * and turning local time into UTC. That last test changes the TZ variable of the whole process, so
 * it must put it back before it ends.
 */
#include "tui/script.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tui/keys.h"
#include "tui/script_console.h"

namespace tui {
namespace {

using Kind = ScriptStep::Kind;

ScriptStep K(std::string key) { return {Kind::kKey, std::move(key), 0}; }
ScriptStep S(uint8_t code) { return K(key::Special(code)); }

// Copies a u8 literal into a std::string byte by byte, because in C++20 its char8_t elements do
// not convert to char implicitly.
std::string Utf8(std::u8string_view s) { return std::string(s.begin(), s.end()); }

TEST(ParseScript, GoodScripts) {
  struct Case {
    std::string script;
    std::vector<ScriptStep> steps;
  } const cases[] = {
      {"", {}},
      {"  \n\t\n", {}},
      {"\"\"", {}},
      {"\"aB 1\"", {K("a"), K("B"), K(" "), K("1")}},
      // Half-width katakana is one byte, kanji two; the trail of 表 is a backslash.
      {Utf8(u8"\"ｱ漢表\""), {K("\xB1"), K("\x8A\xBF"), K("\x95\x5C")}},
      {"\"\\\"\\\\\"", {K("\""), K("\\")}},
      {"<RET> <ESC> <TAB> <BS> <SPACE> <CTRL-K>",
       {K("\r"), K("\x1b"), K("\t"), K("\b"), K(" "), K("\x0b")}},
      {"<UP> <DOWN> <LEFT> <RIGHT> <ROLLUP> <ROLLDOWN> <INS> <DEL> <CLR> <HELP>",
       {S(72), S(80), S(75), S(77), S(81), S(73), S(82), S(83), S(71), S(79)}},
      {"<F1> <F2> <F3> <F4> <F5>\n<F6> <F7> <F8> <F9> <F10>",
       {S(59), S(60), S(61), S(62), S(63), S(64), S(65), S(66), S(67), S(68)}},
      {"<S-ROLLUP> <S-ROLLDOWN> <S-UP> <S-DOWN>",
       {{Kind::kShiftKey, key::Special(81), 0}, {Kind::kShiftKey, key::Special(73), 0},
        {Kind::kShiftKey, key::Special(72), 0}, {Kind::kShiftKey, key::Special(80), 0}}},
      {"<GRPH> <IDLE> <SNAP>", {{Kind::kGrph, "", 0}, {Kind::kIdle, "", 0}, {Kind::kSnap, "", 0}}},
      {"<RAW 0d 0a> <RAW 00 3B>", {K("\r\n"), S(59)}},
      {"<TICK 5> <TICK 0>", {{Kind::kTick, "", 5}, {Kind::kTick, "", 0}}},
      {"# <RET> a comment\n<ESC> # \"x\"\n\"y\"#", {K("\x1b"), K("y")}},
      {"\"#\"", {K("#")}},
  };
  for (const Case& c : cases) {
    // The vector starts with a leftover step, so a parse that appends instead of replacing fails,
    // even for the empty script, which must give no steps.
    std::vector<ScriptStep> steps{K("stale")};
    std::string error;
    EXPECT_TRUE(ParseScript(c.script, steps, error)) << c.script << ": " << error;
    EXPECT_EQ(steps, c.steps) << c.script;
    // The script console reads the same steps from the text one at a time.
    EXPECT_TRUE(CheckScript(c.script, error)) << c.script << ": " << error;
    ScriptText text(c.script);
    std::vector<ScriptStep> read;
    // One step object serves the whole loop, so Next must set every field anew: a 5 left over from
    // <TICK 5> would otherwise show in the <TICK 0> after it.
    for (ScriptStep step; text.Next(step);) read.push_back(step);
    EXPECT_EQ(read, c.steps) << c.script;
  }
}

TEST(ParseScript, BadScriptsNameTheirLine) {
  struct Case {
    std::string script, error_start, reason;
  } const cases[] = {
      {"RET", "line 1: ", "RET"},
      {"<RET>\n\n<FOO>", "line 3: ", "<FOO>"},
      {"<RET>\n<F11>", "line 2: ", "<F11>"},
      {"<RET 1>", "line 1: ", "<RET 1>"},
      {"<>", "line 1: ", "<>"},
      // The line where the quote opened, not where the file ended.
      {"\"a\"\n\"bc\n\nd", "line 2: ", "quote"},
      {"\"\\\"", "line 1: ", "quote"},
      {"<RET", "line 1: ", "<"},
      {"<RET\n>", "line 1: ", "<"},
      {"\n<RAW 0g>", "line 2: ", "hex"},
      {"<RAW 123>", "line 1: ", "hex"},
      {"<RAW>", "line 1: ", "RAW"},
      {"<TICK>", "line 1: ", "TICK"},
      {"<TICK x>", "line 1: ", "TICK"},
      {"<TICK -1>", "line 1: ", "TICK"},
      {Utf8(u8"\"a\"\n\"b😀\""), "line 2: ", "Shift-JIS"},
      {Utf8(u8"\"a\n😀\""), "line 2: ", "Shift-JIS"},
      {"\"\xff\"", "line 1: ", "UTF-8"},
  };
  for (const Case& c : cases) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(ParseScript(c.script, steps, error)) << c.script;
    EXPECT_EQ(error.rfind(c.error_start, 0), 0u) << c.script << ": " << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.script << ": " << error;
    std::string checked;
    EXPECT_FALSE(CheckScript(c.script, checked)) << c.script;
    // The messages must be identical, so a script refused by the check reads the same as one
    // refused by the full parse.
    EXPECT_EQ(checked, error) << c.script;
  }
}

TEST(ScriptClock, ParseDateTime) {
  struct Good {
    std::string text;
    int y, mo, d, h, mi, s;
  } const good[] = {
      {"2026-01-02 03:04:05", 2026, 1, 2, 3, 4, 5},
      {"2024-02-29 23:59:59", 2024, 2, 29, 23, 59, 59},
      {"2000-12-31 00:00:00", 2000, 12, 31, 0, 0, 0},
  };
  for (const Good& g : good) {
    const auto t = ParseDateTime(g.text);
    ASSERT_TRUE(t.has_value()) << g.text;
    // The fields are compared as vectors so that a failure prints all six values at once;
    // hundredths are not compared here.
    EXPECT_EQ((std::vector<int>{t->year, t->month, t->day, t->hour, t->minute, t->second}),
              (std::vector<int>{g.y, g.mo, g.d, g.h, g.mi, g.s}))
        << g.text;
  }
  for (const std::string bad :
       {"2026-02-30 00:00:00", "2025-02-29 12:00:00", "2026-04-31 00:00:00", "2026-13-01 00:00:00",
        "2026-00-10 00:00:00", "2026-01-00 00:00:00", "2026-01-01 24:00:00", "2026-01-01 00:60:00",
        "2026-01-01 00:00:60", "2026-01-01", "2026-01-01 00:00:00x", "2026/01/01 00:00:00", ""}) {
    EXPECT_FALSE(ParseDateTime(bad).has_value()) << bad;
  }
}

// Hundredths pass through unchanged while the rest carries: one second after 23:59:59.50 on 31
// December 2026 is 00:00:00.50 on 1 January 2027. A negative count borrows the same way, back into
// the previous year.
TEST(ScriptClock, AddSecondsCarriesThroughTheCalendar) {
  struct Case {
    DateTime from;
    long n;
    DateTime to;
  } const cases[] = {
      {{2026, 12, 31, 23, 59, 59, 50}, 1, {2027, 1, 1, 0, 0, 0, 50}},
      {{2024, 2, 28, 12, 0, 0, 0}, 86400, {2024, 2, 29, 12, 0, 0, 0}},
      {{2025, 2, 28, 12, 0, 0, 0}, 86400, {2025, 3, 1, 12, 0, 0, 0}},
      {{2026, 1, 1, 0, 0, 0, 0}, -1, {2025, 12, 31, 23, 59, 59, 0}},
      {{2026, 5, 6, 7, 8, 9, 10}, 0, {2026, 5, 6, 7, 8, 9, 10}},
  };
  for (const Case& c : cases) {
    const DateTime t = AddSeconds(c.from, c.n);
    EXPECT_EQ((std::vector<int>{t.year, t.month, t.day, t.hour, t.minute, t.second, t.centi}),
              (std::vector<int>{c.to.year, c.to.month, c.to.day, c.to.hour, c.to.minute,
                                c.to.second, c.to.centi}))
        << c.n;
  }
}

// The calendar file's DTSTAMP: the clock's local time in UTC.
TEST(ScriptClock, LocalTimeInUtcAcrossTheDateLine) {
  const char* old = std::getenv("TZ");
  // The value is copied before setenv, which may invalidate the pointer that getenv returned.
  const std::string kept = old != nullptr ? old : "";
  // POSIX counts the offset westward, so "JST-9" is nine hours ahead of UTC: 05:30:59 on 1 January
  // 2027 becomes 20:30:59 on 31 December 2026.
  setenv("TZ", "JST-9", 1);
  tzset();
  const struct {
    tui::DateTime local, utc;
  } cases[] = {
      {{2026, 12, 20, 10, 0, 0, 99}, {2026, 12, 20, 1, 0, 0, 0}},
      {{2027, 1, 1, 5, 30, 59, 0}, {2026, 12, 31, 20, 30, 59, 0}},
      {{2028, 3, 1, 8, 59, 59, 0}, {2028, 2, 29, 23, 59, 59, 0}},
  };
  for (const auto& c : cases) {
    const tui::DateTime got = ToUtc(c.local);
    // Hundredths must come back as 0 whatever went in; the first case passes 99.
    EXPECT_EQ(std::vector<int>({got.year, got.month, got.day, got.hour, got.minute, got.second, got.centi}),
              std::vector<int>({c.utc.year, c.utc.month, c.utc.day, c.utc.hour, c.utc.minute, c.utc.second, 0}))
        << c.local.year << "-" << c.local.month << "-" << c.local.day;
  }
  // A TZ that was unset is removed again, not set to an empty string, since the two can mean
  // different zones.
  if (old != nullptr)
    setenv("TZ", kept.c_str(), 1);
  else
    unsetenv("TZ");
  // Makes the C library take up the restored zone, so that later tests in this process do not run
  // on JST.
  tzset();
}

}  // namespace
}  // namespace tui
