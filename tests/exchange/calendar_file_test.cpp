// The week's calendar file, read back with libical as a calendar program would, and checked
// line by line for what phones trip over: folding, escaping, characters cut in two.
#include "exchange/calendar_file.h"

#include <gtest/gtest.h>
#include <libical/ical.h>

#include <string>
#include <vector>

#include "support/dish_fixture.h"
#include "text/sjis.h"

namespace exchange {
namespace {

using text::sjis::Sj;

std::string U(std::u8string_view s) { return std::string(s.begin(), s.end()); }

store::PlannedDish On(const char* day, int number, std::u8string_view name, std::u8string_view genre = u8"",
                      std::u8string_view book = u8"", int page = 0,
                      const std::vector<std::u8string_view>& ingredients = {}) {
  store::Dish d = testing_support::RawDish(number, Sj(name), Sj(genre), Sj(book), page);
  for (size_t i = 0; i < ingredients.size(); ++i) d.SetIngredient(static_cast<int>(i) + 1, Sj(ingredients[i]));
  d.Normalize();
  return {day, {number, d}};
}

// The week of the tests: texts holding what the format escapes (, ; \ and the Shift-JIS trail
// byte 5C of 表 and ソ), a control byte another tool left, half-width kana, lines long enough
// to fold in the middle of kanji, and one name twice on a day.
std::vector<store::PlannedDish> Plan() {
  return {
      On("2026-12-20", 3, u8"肉じゃが", u8"和食", u8"家庭料理の本", 12, {u8"じゃがいも", u8"", u8"牛肉", u8"玉ねぎ"}),
      On("2026-12-20", 8, u8"表,ソ;a\\b", u8"", u8"", 0, {}),
      On("2026-12-21", 5, u8"ﾊﾝﾊﾞｰｸﾞ\x01定食", u8"洋食", u8"", 7),
      On("2026-12-22", 9, u8"鶏肉と季節野菜の黒酢あんかけ丼", u8"中華料理の定番おかず",
         u8"毎日のおかず大全集と作り置き", 215,
         {u8"鶏もも肉骨なし一枚", u8"赤パプリカ半分程度", u8"黄パプリカ半分程度", u8"れんこん薄切り少々",
          u8"黒酢大さじ二杯程度", u8"片栗粉小さじ一杯分"}),
      On("2026-12-22", 10, u8"鶏肉と季節野菜の黒酢あんかけ丼"),
      On("2026-12-23", 11, u8"肉じゃが"),
  };
}

struct Event {
  std::string uid, summary, description, start, end, stamp;
};

std::string DateOf(icaltimetype t) {
  return std::string(icaltime_as_ical_string(t)) + (t.is_date ? " date" : "") + (icaltime_is_utc(t) ? " utc" : "");
}

// The events as libical reads them back, in file order.
std::vector<Event> ReadBack(const std::string& file) {
  icalcomponent* cal = icalparser_parse_string(file.c_str());
  EXPECT_NE(cal, nullptr);
  std::vector<Event> out;
  if (cal == nullptr) return out;
  EXPECT_STREQ(icalproperty_get_version(icalcomponent_get_first_property(cal, ICAL_VERSION_PROPERTY)), "2.0");
  EXPECT_NE(icalcomponent_get_first_property(cal, ICAL_PRODID_PROPERTY), nullptr);
  for (icalcomponent* e = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT); e != nullptr;
       e = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT)) {
    const char* about = icalcomponent_get_description(e);
    out.push_back({icalcomponent_get_uid(e), icalcomponent_get_summary(e), about != nullptr ? about : "<none>",
                   DateOf(icalcomponent_get_dtstart(e)), DateOf(icalcomponent_get_dtend(e)),
                   DateOf(icalproperty_get_dtstamp(icalcomponent_get_first_property(e, ICAL_DTSTAMP_PROPERTY)))});
  }
  icalcomponent_free(cal);
  return out;
}

TEST(CalendarFile, ReadBackByTheLibraryEveryTextAsWritten) {
  const std::string file = CalendarFile(Plan(), {2026, 12, 20, 1, 2, 3, 0}).value();
  const std::vector<Event> events = ReadBack(file);
  ASSERT_EQ(events.size(), 6u) << file;
  const std::string stamp = "20261220T010203Z utc";
  const Event want[] = {
      {"", U(u8"肉じゃが"),
       U(u8"ジャンル: 和食\nブック: 家庭料理の本 12ページ\n材料: じゃがいも、牛肉、玉ねぎ"), "20261220 date",
       "20261221 date", stamp},
      {"", U(u8"表,ソ;a\\b"), "<none>", "20261220 date", "20261221 date", stamp},
      {"", U(u8"ﾊﾝﾊﾞｰｸﾞ 定食"), U(u8"ジャンル: 洋食\nブック: 7ページ"), "20261221 date", "20261222 date", stamp},
      {"", U(u8"鶏肉と季節野菜の黒酢あんかけ丼"),
       U(u8"ジャンル: 中華料理の定番おかず\nブック: 毎日のおかず大全集と作り置き 215ページ\n"
         u8"材料: 鶏もも肉骨なし一枚、赤パプリカ半分程度、黄パプリカ半分程度、れんこん薄切り少々、"
         u8"黒酢大さじ二杯程度、片栗粉小さじ一杯分"),
       "20261222 date", "20261223 date", stamp},
      {"", U(u8"鶏肉と季節野菜の黒酢あんかけ丼"), "<none>", "20261222 date", "20261223 date", stamp},
      {"", U(u8"肉じゃが"), "<none>", "20261223 date", "20261224 date", stamp},
  };
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].summary, want[i].summary) << i;
    EXPECT_EQ(events[i].description, want[i].description) << i;
    EXPECT_EQ(events[i].start, want[i].start) << i;
    EXPECT_EQ(events[i].end, want[i].end) << i;
    EXPECT_EQ(events[i].stamp, want[i].stamp) << i;
  }
  // The UID is the day and the name: the same dish on another day, and the second dish of one
  // name on a day, each have their own; none changes with the dish's number.
  EXPECT_TRUE(events[0].uid.starts_with("20261220-")) << events[0].uid;
  EXPECT_TRUE(events[0].uid.ends_with("@bansan")) << events[0].uid;
  EXPECT_EQ(events[5].uid.substr(8), events[0].uid.substr(8));
  EXPECT_EQ(events[5].uid.substr(0, 8), "20261223");
  EXPECT_NE(events[1].uid, events[0].uid);
  EXPECT_EQ(events[4].uid, events[3].uid.substr(0, events[3].uid.size() - 7) + "-2@bansan");
  std::vector<store::PlannedDish> renumbered = Plan();
  for (store::PlannedDish& e : renumbered) e.row.dish.number += 100;
  EXPECT_EQ(CalendarFile(renumbered, {2026, 12, 20, 1, 2, 3, 0}).value(), file);
}

TEST(CalendarFile, LinesFoldedAt75OctetsBetweenCharactersWithCrLf) {
  const std::string file = CalendarFile(Plan(), {2026, 12, 20, 1, 2, 3, 0}).value();
  ASSERT_TRUE(file.starts_with("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n")) << file;
  ASSERT_TRUE(file.ends_with("END:VCALENDAR\r\n"));
  int folded = 0;
  for (size_t at = 0; at < file.size();) {
    const size_t end = file.find("\r\n", at);
    ASSERT_NE(end, std::string::npos) << "a line without CR LF at " << at;
    const std::string line = file.substr(at, end - at);
    EXPECT_LE(line.size(), 75u) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    // Each line is whole UTF-8 on its own: no character was cut by the fold.
    for (size_t pos = 0; pos < line.size();) ASSERT_TRUE(text::sjis::DecodeUtf8(line, pos)) << line;
    folded += line.starts_with(" ");
    at = end + 2;
  }
  EXPECT_GE(folded, 3);
  // The escapes of RFC 5545 3.3.11 in the raw text.
  EXPECT_NE(file.find(U(u8"SUMMARY:表\\,ソ\\;a\\\\b\r\n")), std::string::npos) << file;
}

TEST(CalendarFile, EmptyPlanIsACalendarWithoutEvents) {
  const std::string file = CalendarFile({}, {2026, 12, 20, 1, 2, 3, 0}).value();
  EXPECT_TRUE(ReadBack(file).empty());
  EXPECT_EQ(file.find("VEVENT"), std::string::npos);
}

}  // namespace
}  // namespace exchange
