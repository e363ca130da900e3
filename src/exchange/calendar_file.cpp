#include "exchange/calendar_file.h"

#include <dlfcn.h>
#include <libical/ical.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>

#include "store/dish.h"
#include "text/sjis.h"
#include "text/text.h"

namespace exchange {
namespace {

// libical is loaded when the first calendar is written, not at start-up: it brings ICU, whose
// libraries cost every run of the program some two megabytes for a file that is seldom written.
// The functions used, each found by its own name.
struct Ical {
#define BANSAN_ICAL_FUNCTIONS(F)                                                                           \
  F(icalcomponent_new_vcalendar) F(icalcomponent_new_vevent) F(icalcomponent_add_property)                \
  F(icalcomponent_add_component) F(icalcomponent_as_ical_string_r) F(icalcomponent_free)                   \
  F(icalmemory_free_buffer) F(icalproperty_new_version) F(icalproperty_new_prodid)                         \
  F(icalproperty_new_calscale) F(icalproperty_new_uid) F(icalproperty_new_dtstamp)                         \
  F(icalproperty_new_dtstart) F(icalproperty_new_dtend) F(icalproperty_new_summary)                        \
  F(icalproperty_new_description) F(icaltime_null_date) F(icaltime_null_time) F(icaltimezone_get_utc_timezone)
#define BANSAN_ICAL_POINTER(name) decltype(&::name) name = nullptr;
  BANSAN_ICAL_FUNCTIONS(BANSAN_ICAL_POINTER)
#undef BANSAN_ICAL_POINTER
};

// The library's functions, or nullopt when it cannot be loaded (a broken install); the
// library stays loaded for the rest of the run.
const std::optional<Ical>& Library() {
  static const std::optional<Ical> loaded = []() -> std::optional<Ical> {
    void* handle = ::dlopen(BANSAN_LIBICAL_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return std::nullopt;
    Ical lib;
    bool all = true;
#define BANSAN_ICAL_FIND(name)                                              \
  lib.name = reinterpret_cast<decltype(&::name)>(::dlsym(handle, #name)); \
  all &= lib.name != nullptr;
    BANSAN_ICAL_FUNCTIONS(BANSAN_ICAL_FIND)
#undef BANSAN_ICAL_FIND
    if (!all) return std::nullopt;
    return lib;
  }();
  return loaded;
}
#undef BANSAN_ICAL_FUNCTIONS

struct ComponentFree {
  const Ical& ical;
  void operator()(icalcomponent* c) const { ical.icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// A text of the dish as the file holds it: UTF-8, trimmed, with every control character a
// blank (TEXT values may hold none but the line ends libical escapes, and a dish written by
// another tool may hold any byte).
std::string FileText(const std::string& sjis) {
  std::string out = text::sjis::ToUtf8(text::Trim(sjis));
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return out;
}

std::string Utf8(std::u8string_view s) { return std::string(s.begin(), s.end()); }

std::string Description(const store::Dish& d) {
  std::vector<std::string> lines;
  if (const std::string genre = FileText(d.janru); !genre.empty()) lines.push_back(Utf8(u8"ジャンル: ") + genre);
  std::string book = FileText(d.book);
  if (d.page != 0) {
    if (!book.empty()) book += ' ';
    book += std::to_string(d.page);
    book += Utf8(u8"ページ");
  }
  if (!book.empty()) lines.push_back(Utf8(u8"ブック: ") + book);
  std::string ingredients;
  for (int i = 1; i <= store::kIngredients; ++i) {
    const std::string one = FileText(d.Ingredient(i));
    if (one.empty()) continue;
    if (!ingredients.empty()) ingredients += Utf8(u8"、");
    ingredients += one;
  }
  if (!ingredients.empty()) lines.push_back(Utf8(u8"材料: ") + ingredients);
  std::string out;
  for (const std::string& l : lines) out += (out.empty() ? "" : "\n") + l;
  return out;
}

icaltimetype Date(const Ical& ical, const std::string& day) {
  icaltimetype t = ical.icaltime_null_date();
  std::sscanf(day.c_str(), "%4d-%2d-%2d", &t.year, &t.month, &t.day);
  return t;
}

// The day, and the name's Shift-JIS bytes hashed (64-bit FNV-1a): ASCII, short enough for
// one line, and the same for the same name whatever its number.
std::string Uid(const std::string& day, const std::string& sjis_name, int repeat) {
  std::uint64_t h = 14695981039346656037ULL;
  for (const unsigned char c : text::Trim(sjis_name)) h = (h ^ c) * 1099511628211ULL;
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(h));
  std::string uid = day.substr(0, 4) + day.substr(5, 2) + day.substr(8, 2) + "-" + hash;
  if (repeat > 1) {
    uid += '-';
    uid += std::to_string(repeat);
  }
  return uid + "@bansan";
}

}  // namespace

std::optional<std::string> CalendarFile(const std::vector<store::PlannedDish>& plan, const tui::DateTime& utc_stamp) {
  if (!Library()) return std::nullopt;
  const Ical& ical = *Library();
  Component cal(ical.icalcomponent_new_vcalendar(), ComponentFree{ical});
  ical.icalcomponent_add_property(cal.get(), ical.icalproperty_new_version("2.0"));
  ical.icalcomponent_add_property(cal.get(), ical.icalproperty_new_prodid("-//bansan//bansan//JA"));
  ical.icalcomponent_add_property(cal.get(), ical.icalproperty_new_calscale("GREGORIAN"));

  icaltimetype stamp = ical.icaltime_null_time();
  stamp.year = utc_stamp.year;
  stamp.month = utc_stamp.month;
  stamp.day = utc_stamp.day;
  stamp.hour = utc_stamp.hour;
  stamp.minute = utc_stamp.minute;
  stamp.second = utc_stamp.second;
  stamp.zone = ical.icaltimezone_get_utc_timezone();

  std::map<std::string, int> repeats;  // day and name: how many events have had that UID
  for (const store::PlannedDish& e : plan) {
    const store::Dish& d = e.row.dish;
    icalcomponent* event = ical.icalcomponent_new_vevent();
    const int repeat = ++repeats[e.day + '\0' + text::Trim(d.mizoran)];
    ical.icalcomponent_add_property(event, ical.icalproperty_new_uid(Uid(e.day, d.mizoran, repeat).c_str()));
    ical.icalcomponent_add_property(event, ical.icalproperty_new_dtstamp(stamp));
    ical.icalcomponent_add_property(event, ical.icalproperty_new_dtstart(Date(ical, e.day)));
    ical.icalcomponent_add_property(event, ical.icalproperty_new_dtend(Date(ical, store::AddDays(e.day, 1))));
    ical.icalcomponent_add_property(event, ical.icalproperty_new_summary(FileText(d.mizoran).c_str()));
    if (const std::string about = Description(d); !about.empty())
      ical.icalcomponent_add_property(event, ical.icalproperty_new_description(about.c_str()));
    ical.icalcomponent_add_component(cal.get(), event);
  }
  char* written = ical.icalcomponent_as_ical_string_r(cal.get());
  std::string out = written != nullptr ? written : "";
  ical.icalmemory_free_buffer(written);
  return out;
}

}  // namespace exchange
