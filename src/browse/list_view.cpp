#include "browse/list_view.h"

#include <algorithm>
#include <cstdio>

#include "browse/build_dish_list.h"
#include "browse/other_writer.h"
#include "store/marks.h"
#include "text/sjis.h"
#include "text/text.h"

namespace browse {

using text::sjis::Sj;

std::string FormatListLine(const store::Dish& d, bool marked) {
  std::string line = " ";
  line += text::AlignRight(d.number, 4);
  line += marked ? "* " : ". ";
  // The texts keep their first bytes; a character cut by the column's end becomes a blank,
  // as its lone lead byte would show as a bar or a block (味 and 本 begin with 0x96, 麺 with
  // 0x87).
  line += text::FitWhole(d.mizoran, 20);
  line += ' ';
  line += text::FitWhole(d.janru, 12);
  line += ' ';
  line += text::FitWhole(d.book, 16);
  line += ' ';
  line += text::AlignRight(d.page, 4);
  line += ' ';
  line += text::AlignRight(d.jikan, 3);
  line += ' ';
  line += text::AlignRight(d.cal, 4);
  line += ' ';
  line += text::FitWhole(d.hizuke, 6);
  line += "  ";
  return line;
}

std::string StatusLine(const std::pair<std::string, std::string>& clock, std::string_view file, int listed,
                       int records) {
  // Counts of four digits or more: a ledger another program wrote may hold more than 9999.
  const auto count = [](int n) { return text::AlignRight(n, std::max(4, static_cast<int>(std::to_string(n).size()))); };
  const std::string front = "[Date:" + clock.first + " " + clock.second + "]  DataFile:";
  const std::string back = " [" + count(listed) + "/" + count(records) + "] ";
  const int room = tui::Screen::kCols - static_cast<int>(front.size() + back.size());
  return front + std::string(text::CutWhole(file, room)) + back;
}

std::pair<std::string, std::string> FormatClock(const tui::DateTime& t) {
  const tui::DateTime r = t.centi >= 50 ? tui::AddSeconds(t, 1) : t;
  char date[16], time[16];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", r.year % 10000, r.month, r.day);
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", r.hour, r.minute, r.second);
  return {date, time};
}

session::DetailFields DetailOf(const store::Dish* d, const session::FieldWidths& w) {
  session::DetailFields c;
  if (d == nullptr) {
    c.name.assign(w.name, ' ');
    c.janru.assign(w.janru, ' ');
    c.hizuke.assign(w.hizuke, ' ');
    c.book.assign(w.book, ' ');
    c.page.assign(w.page, ' ');
    c.jikan.assign(w.jikan, ' ');
    c.cal.assign(w.cal, ' ');
    for (auto& z : c.zairyou) z.assign(w.zairyou, ' ');
    c.memo.assign(w.memo, ' ');
    return c;
  }
  c.name = d->mizoran;
  c.janru = d->janru;
  c.hizuke = d->hizuke;
  c.book = d->book;
  c.page = text::AlignRight(d->page, w.page);
  c.jikan = text::AlignRight(d->jikan, w.jikan);
  c.cal = text::AlignRight(d->cal, w.cal);
  c.memo = d->memo;
  for (int i = 1; i <= store::kIngredients; ++i) c.zairyou[static_cast<size_t>(i - 1)] = d->Ingredient(i);
  return c;
}

namespace {

// List entry k as the table holds it now; nullopt when no record has its number any more.
std::optional<store::DishRow> ReadEntry(session::Program& p, int k) {
  p.table->FindByNumber(p.DishAt(k));
  if (p.table->AtEnd()) return std::nullopt;
  return p.table->ReadRow();
}

// The line of a dish as the list shows it, with the week's mark.
std::string ListLine(session::Program& p, const store::Dish& d) {
  return FormatListLine(d, store::IsMarked(*p.table, d.number));
}

// The bar of the dish under the cursor and, with kShow, its detail. False when it is gone.
bool ShowCurrent(session::Program& p, Detail detail, std::optional<store::DishRow>& shown) {
  shown.reset();
  if (!p.list.empty()) {
    p.UseIndex("Normal");
    shown = ReadEntry(p, p.current_entry());
    if (!shown) return false;
    p.con.Colour(p.palette.slot[0], p.palette.slot[7]);
    p.con.Locate(p.list.row() + kFirstListRow - 1, 1);
    p.con.ShowCursor(false);
    p.con.Print(ListLine(p, shown->dish));
  }
  if (detail == Detail::kKeep) return true;
  p.detail = DetailOf(shown ? &shown->dish : nullptr, p.widths);
  DrawDetailArea(p);
  return true;
}

// The frame, the page's rows and the current dish. False, part drawn, when a dish is gone.
bool DrawPage(session::Program& p, Detail detail, std::optional<store::DishRow>& shown) {
  p.UseIndex("Normal");
  RedrawListFrame(p);
  if (!p.list.empty()) {
    p.con.Colour(p.palette.slot[7], p.palette.slot[0]);
    p.con.Locate(kFirstListRow, 1);
    p.con.ShowCursor(false);
    for (int i = 1; i <= kListRows; ++i) {
      const int k = p.list.page_top() + i - 1;
      if (k > p.list_count()) {
        p.con.Print(std::string(80, ' '));
        continue;
      }
      const std::optional<store::DishRow> d = ReadEntry(p, k);
      if (!d) return false;
      p.con.Print(ListLine(p, d->dish));
    }
  } else {
    p.msg.ClearLines(kFirstListRow, kLastListRow);
  }
  return ShowCurrent(p, detail, shown);
}

void RebuildGone(session::Program& p) {
  RebuildForOtherWriter(p, Sj(u8"他で削除された献立です. 一覧を作り直します."));
}

// Draws the page, building the list again for as long as another program's deletes are found.
std::optional<store::DishRow> DrawWholePage(session::Program& p, Detail detail) {
  std::optional<store::DishRow> shown;
  while (!DrawPage(p, detail, shown)) RebuildGone(p);
  return shown;
}

}  // namespace

void DrawListRows(session::Program& p, Detail detail) { DrawWholePage(p, detail); }

std::optional<store::DishRow> DishUnderCursor(session::Program& p) {
  if (p.list.empty()) return std::nullopt;
  p.UseIndex("Normal");
  std::optional<store::DishRow> now = ReadEntry(p, p.current_entry());
  if (!now) {
    RebuildGone(p);
  } else if (now->dish.mizoran == p.detail.name) {
    // The number is the one the list shows; the name is the detail area's, which is the dish
    // under the cursor whenever a command of the list screen runs.
    return now;
  } else {
    // Another program renumbered or renamed dishes since the list was drawn: the number
    // under the cursor now belongs to another dish than the one on the screen.
    RefuseChangedElsewhere(p);
  }
  DrawWholePage(p, Detail::kShow);
  return std::nullopt;
}

std::optional<store::DishRow> RefreshCurrentDish(session::Program& p, Detail detail) {
  std::optional<store::DishRow> shown;
  if (ShowCurrent(p, detail, shown)) return shown;
  RebuildGone(p);
  DrawWholePage(p, detail);
  return std::nullopt;
}

void DrawDetailArea(session::Program& p) {
  const session::DetailFields& c = p.detail;
  const session::FieldWidths& w = p.widths;
  // Each field whole, so a lone lead byte at its end cannot swallow the "]" after it.
  auto field = [](const std::string& text, int width) { return text::FitWhole(text, width); };
  auto zairyou = [&](size_t i) { return field(c.zairyou[i], w.zairyou); };
  auto& con = p.con;
  con.Colour(p.palette.slot[7]);
  con.Locate(19, 1);
  con.Print(Sj(u8" 献立[") + field(c.name, w.name) + Sj(u8"] ｼﾞｬﾝﾙ[") + field(c.janru, w.janru) + Sj(u8"] 最終[") +
            field(c.hizuke, w.hizuke) + "]");
  con.Locate(20, 1);
  con.Print(Sj(u8" ﾌﾞｯｸ[") + field(c.book, w.book) + Sj(u8"] ﾍﾟｰｼﾞ[") + field(c.page, w.page) + Sj(u8"] 時間[") +
            field(c.jikan, w.jikan) + Sj(u8"] ｶﾛﾘｰ[") + field(c.cal, w.cal) + "]");
  con.Locate(21, 1);
  con.Print(Sj(u8" 材料[") + zairyou(0) + "] [" + zairyou(1) + "] [" + zairyou(2) + "]");
  con.Locate(22, 1);
  con.Print("     [" + zairyou(3) + "] [" + zairyou(4) + "] [" + zairyou(5) + "]");
  con.Locate(23, 1);
  con.Print(Sj(u8" 備考[") + field(c.memo, w.memo) + "]");
}

void RedrawListFrame(session::Program& p, Row24 row24) {
  auto& con = p.con;
  const auto& slot = p.palette.slot;
  if (p.settings.display == "COLOR") {
    con.Box(0, 16, 639, 31, slot[1], true);
    con.Box(0, 240, 639, 255, slot[1], true);
  } else {
    for (int y : {16, 31, 240, 255}) con.Line(0, y, 639, y, 6);
    con.Box(0, 17, 639, 30, 1, true);
    con.Box(0, 241, 639, 254, 1, true);
  }
  con.Colour(slot[7], slot[0]);
  con.Locate(2, 1);
  con.ShowCursor(false);
  con.Print(p.header);

  const store::Conditions& c = p.conditions;
  // Empty conditions show blanks; set ones are whole characters in their widths, whatever
  // a master list held.
  const session::FieldWidths& w = p.widths;
  const std::string name = text::FitWhole(text::Trim(c.name), w.name);
  const std::string janru = text::FitWhole(c.janru, w.janru);
  const std::string book = text::FitWhole(c.book, w.book);
  const std::string zairyou = text::FitWhole(c.zairyou, w.zairyou);
  p.msg.ShowMessage(Sj(u8"10 [表示条件] 献立[") + name + Sj(u8"] ｼﾞｬﾝﾙ[") + janru + "]", 17, slot[7], slot[5]);
  p.msg.ShowMessage(Sj(u8"10            ﾌﾞｯｸ[") + book + Sj(u8"]  材料[") + zairyou + "]", 18, slot[7], slot[5]);

  p.msg.ShowMessage("01" + StatusLine(FormatClock(con.Now()), p.settings.shown_file, p.list_count(), p.record_count),
                    16, slot[7], slot[0]);
  p.msg.ShowMessage("11" + p.title, 25, slot[0], slot[6]);
  if (row24 == Row24::kHelp)
    p.msg.ShowMessage(Sj(u8"11[↑][↓]:選択  [ROLLUP][ROLLDOWN]:ﾍﾟｰｼﾞﾝｸﾞ [S+ROLLUP]:先頭 [S+ROLLDOWN]:最後"), 24,
                      slot[7], slot[4]);
}

namespace {

// Paging redraws the whole page, and only when the page moved.
void ShowPage(session::Program& p, session::ListPosition before, Detail detail) {
  if (p.list.position() != before) DrawListRows(p, detail);
}

using Move = void (session::ListCursor::*)();

// Each move draws what it changed and leaves the frame as it is.
session::Outcome Step(session::Program& p, Move move, Detail detail) {
  const session::ListPosition before = p.list.position();
  (p.list.*move)();
  ShowStep(p, before, detail);
  return session::Outcome::kDrawn;
}

session::Outcome Page(session::Program& p, Move move, Detail detail) {
  const session::ListPosition before = p.list.position();
  (p.list.*move)();
  ShowPage(p, before, detail);
  return session::Outcome::kDrawn;
}

// The first and last page draw the page even when it stays.
session::Outcome Jump(session::Program& p, Move move, Detail detail) {
  (p.list.*move)();
  DrawListRows(p, detail);
  return session::Outcome::kDrawn;
}

}  // namespace

void ShowStep(session::Program& p, session::ListPosition before, Detail detail) {
  const session::ListPosition after = p.list.position();
  if (after == before) return;
  const int scrolled = after.page_top - before.page_top;
  if (scrolled < -1 || scrolled > 1) {
    DrawListRows(p, detail);
    return;
  }
  auto& screen = p.con.screen();
  if (scrolled == 1)
    screen.ScrollRowsUp(kFirstListRow, kLastListRow);
  else if (scrolled == -1)
    screen.ScrollRowsDown(kFirstListRow, kLastListRow);
  // The attributes stay with their rows through a scroll, so the bar moves by them alone.
  if (after.row != before.row) {
    screen.SetRowAttr(before.row + kFirstListRow - 1, tui::kAttrWhite);
    screen.SetRowAttr(after.row + kFirstListRow - 1, tui::kAttrYellowReverse);
  }
  RefreshCurrentDish(p, detail);
}

session::Outcome CursorDown(session::Program& p) { return Step(p, &session::ListCursor::Down, Detail::kShow); }
session::Outcome CursorUp(session::Program& p) { return Step(p, &session::ListCursor::Up, Detail::kShow); }
session::Outcome NextPage(session::Program& p) { return Page(p, &session::ListCursor::NextPage, Detail::kShow); }
session::Outcome PreviousPage(session::Program& p) { return Page(p, &session::ListCursor::PreviousPage, Detail::kShow); }
session::Outcome FirstPage(session::Program& p) { return Jump(p, &session::ListCursor::FirstPage, Detail::kShow); }
session::Outcome LastPage(session::Program& p) { return Jump(p, &session::ListCursor::LastPage, Detail::kShow); }

session::Outcome ToggleMark(session::Program& p) {
  if (p.list.empty()) return session::Outcome::kDrawn;
  // A mark under a number no dish holds would fall to the next dish given that number, and
  // one under a number another program gave to another dish would mark that dish.
  const std::optional<store::DishRow> shown = DishUnderCursor(p);
  if (!shown) return session::Outcome::kDrawn;  // changed or gone; the list has been built again
  bool held = false;
  {
    store::DishTable::Transaction work(*p.table);
    held = p.table->StillHolds(*shown);
    const int number = shown->dish.number;
    if (held && store::IsMarked(*p.table, number))
      store::Unmark(*p.table, number);
    else if (held)
      store::Mark(*p.table, number);
    work.Commit();
  }
  if (!held) {
    RefuseChangedElsewhere(p);
    DrawListRows(p);
    return session::Outcome::kDrawn;
  }
  // The row shows its new mark whether or not the cursor can move on; the detail area keeps
  // what it shows, which the mark does not change.
  RefreshCurrentDish(p, Detail::kKeep);
  return CursorDown(p);
}

bool HandleListCursorKey(session::Program& p, const std::string& letter) {
  const bool shift = p.con.ShiftHeld();
  constexpr Detail kKeep = Detail::kKeep;
  if (letter == "u")
    Step(p, &session::ListCursor::Up, kKeep);
  else if (letter == "o")
    Step(p, &session::ListCursor::Down, kKeep);
  else if (letter == "p")
    shift ? Jump(p, &session::ListCursor::FirstPage, kKeep) : Page(p, &session::ListCursor::NextPage, kKeep);
  else if (letter == "n")
    shift ? Jump(p, &session::ListCursor::LastPage, kKeep) : Page(p, &session::ListCursor::PreviousPage, kKeep);
  else
    return false;
  return true;
}

}  // namespace browse
