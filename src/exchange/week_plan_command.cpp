#include "exchange/week_plan_command.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "browse/list_view.h"
#include "browse/other_writer.h"
#include "edit/last_cooked.h"
#include "exchange/calendar_file.h"
#include "exchange/csv_commands.h"
#include "exchange/day_label.h"
#include "store/cooked_day.h"
#include "store/plan.h"
#include "store/record_cooked.h"
#include "text/sjis.h"
#include "text/text.h"
#include "tui/pick_list.h"

namespace exchange {
namespace {

using text::sjis::Sj;

constexpr int kRow = 24, kWindowTop = 4, kEntryWidth = 70;
constexpr int kPickTop = 6, kPickRows = 12, kNameWidth = store::kNameWidth;

// The week as the window shows it: the seven days and each day's dishes.
struct Week {
  std::array<std::string, store::kPlanDays> days;
  std::array<std::vector<store::DishRow>, store::kPlanDays> dishes;
  int DaysWithDishes() const {
    return static_cast<int>(std::count_if(dishes.begin(), dishes.end(), [](const auto& d) { return !d.empty(); }));
  }
};

struct WeekRead {
  Week week;
  std::vector<store::PlannedDish> plan;
};

WeekRead ReadWeek(session::Program& p, const std::string& today) {
  WeekRead r;
  r.week.days = store::WeekFrom(today);
  r.plan = store::ReadWeekPlan(*p.table, today);
  for (const store::PlannedDish& e : r.plan) {
    const auto at = std::find(r.week.days.begin(), r.week.days.end(), e.day);
    if (at != r.week.days.end()) r.week.dishes[static_cast<size_t>(at - r.week.days.begin())].push_back(e.row);
  }
  return r;
}

std::string Name(const store::DishRow& d) { return text::Trim(d.dish.mizoran); }

// " [献立表]" on the left of the title bar, the first and last day at its right.
std::string Title(const Week& week, int frame_width) {
  const std::string left = Sj(u8" [献立表] ");
  const std::string right = DayLabel(week.days.front()) + Sj(u8"～") + DayLabel(week.days.back()) + " ";
  const int gap = std::max(1, frame_width - static_cast<int>(left.size() + right.size()));
  return "10" + left + std::string(static_cast<size_t>(gap), ' ') + right;
}

// Runs a pick list of dish rows in a window over the week's, its keys on row 24 (a message
// string), and gives the one taken, or nullopt after ESC.
std::optional<size_t> PickDish(session::Program& p, const std::vector<std::string>& entries, int width,
                               const std::string& title, const std::string& help) {
  p.windows.Open(static_cast<int>(entries.size()), kPickTop, 0, width, false, "ze", kRow, kPickRows);
  const std::vector<std::string> helps(entries.size(), help);
  const tui::PickResult r = tui::RunPickList(p.windows, p.msg, entries, helps, title, Sj(u8"01ESC:戻る "));
  p.windows.Close();
  if (r.ending != 'z') return std::nullopt;
  return static_cast<size_t>(r.index - 1);
}

// Space: a marked dish onto the day, those on no day offered first, each group in the list's
// order. True when the plan changed.
bool PutDishOnDay(session::Program& p, const WeekRead& read, size_t day) {
  std::vector<store::DishRow> marked = store::ReadMarkedRows(*p.table);
  if (marked.empty()) {
    p.msg.Acknowledge(Sj(u8"印のついた献立がありません."), kRow);
    return false;
  }
  auto day_of = [&](const store::DishRow& d) -> const std::string* {
    for (const store::PlannedDish& e : read.plan)
      if (e.row.dish.number == d.dish.number) return &e.day;
    return nullptr;
  };
  auto key = [&](const store::DishRow& d) {
    return std::make_tuple(day_of(d) != nullptr, store::OrderDay(d.dish.hizuke, p.order), d.dish.number, d.rowid);
  };
  std::stable_sort(marked.begin(), marked.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
  std::vector<std::string> entries;
  for (const store::DishRow& d : marked) {
    const std::string* on = day_of(d);
    entries.push_back(" " + text::FitWhole(Name(d), kNameWidth) + " " + (on != nullptr ? DayLabel(*on) : ""));
  }
  const std::string title = Sj(u8"10 [献立を選ぶ] ") + DayLabel(read.week.days[day]) + " ";
  const std::optional<size_t> chosen =
      PickDish(p, entries, 1 + kNameWidth + 1 + 9, title, Sj(u8"11RET:この日の献立にする  ESC:戻る"));
  if (!chosen) return false;
  if (!store::PutOnDay(*p.table, marked[*chosen], read.week.days[day])) browse::RefuseChangedElsewhere(p);
  return true;
}

// DEL: a dish off the day after a question, chosen first when the day holds several. True
// when the plan changed.
bool TakeDishOffDay(session::Program& p, const WeekRead& read, size_t day) {
  const std::vector<store::DishRow>& dishes = read.week.dishes[day];
  if (dishes.empty()) return false;
  size_t chosen = 0;
  if (dishes.size() > 1) {
    std::vector<std::string> entries;
    for (const store::DishRow& d : dishes) entries.push_back(" " + Name(d));
    const std::string title = Sj(u8"10 [外す献立] ") + DayLabel(read.week.days[day]) + " ";
    const std::optional<size_t> picked =
        PickDish(p, entries, 1 + kNameWidth, title, Sj(u8"11RET:この日から外す献立を選ぶ  ESC:戻る"));
    if (!picked) return false;
    chosen = *picked;
  }
  if (!p.msg.AskYesNo(Sj(u8"この日の献立を外してもいいですか."), kRow)) return false;
  if (!store::TakeOffDay(*p.table, dishes[chosen])) browse::RefuseChangedElsewhere(p);
  return true;
}

// F6 on today's row: every dish of the day cooked today, as F6 on the list records one, all
// or none. True when something was written or refused (the list is then built again).
bool CookTodaysDishes(session::Program& p, const WeekRead& read, const std::string& today) {
  const std::vector<store::DishRow>& dishes = read.week.dishes[0];
  if (dishes.empty()) return false;
  if (!p.msg.AskYesNo(Sj(u8"今日の献立を調理済みにしてもいいですか."), kRow)) return false;
  const std::string hizuke = store::HizukeOf(today);
  std::vector<store::CookedEntry> entries;
  for (const store::DishRow& d : dishes)
    entries.push_back({.read = d, .record = edit::WithLastCooked(d.dish, hizuke), .unmark = true});
  return edit::WriteCooked(p, entries) != edit::CookedWrite::kGivenUp;
}

// RET: the plan's seven days to a calendar file named in the export's prompt.
void WriteCalendar(session::Program& p, std::string& typed, const WeekRead& read) {
  const std::optional<TypedFile> file = AskOutputFile(p, typed, u8"11出力するファイル名を入力してください.");
  if (!file) return;
  p.msg.ShowWait(Sj(u8"出力中"), kRow);
  const std::optional<std::string> calendar = CalendarFile(read.plan, tui::ToUtc(p.con.Now()));
  if (!calendar) {
    p.msg.Acknowledge(Sj(u8"libical を読み込めないため書き出せません."), kRow);
    return;
  }
  if (!WriteOutputFile(p, *file, *calendar)) return;
  const std::string after = Sj(u8" に書き出しました(") + std::to_string(read.week.DaysWithDishes()) + Sj(u8" 日).");
  const int room = 80 - static_cast<int>(Sj(u8"[RET:確認] ").size() + after.size());
  p.msg.Acknowledge(text::Shorten(file->name, room) + after, kRow);
}

}  // namespace

std::vector<std::string> WeekRows(std::string_view today, const std::vector<store::PlannedDish>& plan) {
  std::vector<std::string> rows;
  for (const std::string& day : store::WeekFrom(today)) {
    std::string row = " " + DayLabel(day) + " ";
    bool first = true;
    for (const store::PlannedDish& e : plan) {
      if (e.day != day) continue;
      row += (first ? "" : Sj(u8"・")) + Name(e.row);
      first = false;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

session::Outcome ShowWeekPlan(session::Program& p) {
  const std::string today = browse::FormatClock(p.con.Now()).first;
  const std::string help = Sj(u8"11SPC:献立を選ぶ  DEL:外す  INS:提案  F6:調理済み  RET:カレンダー出力  ESC:閉じる");
  const std::string help_other_days = Sj(u8"11SPC:献立を選ぶ  DEL:外す  INS:提案  RET:カレンダー出力  ESC:閉じる");
  std::vector<std::string> helps(store::kPlanDays, help_other_days);
  helps[0] = help;

  const tui::Window& w = p.windows.Open(store::kPlanDays, kWindowTop, 0, kEntryWidth, false, "szdi6e", kRow,
                                        store::kPlanDays);
  const int frame_width = w.right - w.left + 1;
  std::string typed = "KONDATE.ICS ";
  bool changed = false;
  char pending = 0;  // a window key already read (by the notice that waited for it)
  for (;;) {
    const WeekRead read = ReadWeek(p, today);
    char ending = pending;
    pending = 0;
    if (ending == 0) {
      ending = tui::RunPickList(p.windows, p.msg, WeekRows(today, read.plan), helps, Title(read.week, frame_width),
                                Sj(u8"01ESC:ｸﾛｰｽﾞ "))
                   .ending;
    }
    const size_t day = static_cast<size_t>(p.windows.Top().current() - 1);
    if (ending == 'e') break;
    if (ending == 's') changed |= PutDishOnDay(p, read, day);
    if (ending == 'd') changed |= TakeDishOffDay(p, read, day);
    if (ending == '6' && day == 0) changed |= CookTodaysDishes(p, read, today);
    if (ending == 'z') WriteCalendar(p, typed, read);
    if (ending == 'i') {
      if (store::SuggestWeek(*p.table, p.conditions, today, session::kDishLimit) > 0) {
        changed = true;
      } else {
        // Until the next key, which then does what it does in the window.
        const std::string key = p.msg.WarnUntilKey(Sj(u8"提案できる献立がありません."), kRow);
        pending = tui::PickListStep(p.windows.Top(), key, p.con.ShiftHeld()).ending;
      }
    }
  }
  p.windows.Close();
  p.msg.ClearLines(kRow, kRow);
  if (changed) browse::DrawListRows(p);
  return session::Outcome::kRedrawFrame;
}

}  // namespace exchange
