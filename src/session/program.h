// Everything the commands share for the whole run, built by start-up and passed by reference
// to every command. Beside it there is only the cache of the program's own texts in
// Shift-JIS (text::sjis::Sj), filled once per text, which no command can change.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "config/config.h"
#include "session/fep_state.h"
#include "session/list_cursor.h"
#include "store/dish.h"
#include "store/dish_list.h"
#include "store/dish_table.h"
#include "store/run_lock.h"
#include "text/readings.h"
#include "tui/console.h"
#include "tui/message_line.h"
#include "tui/window.h"

namespace session {

inline constexpr int kDishLimit = 9999;

// Field widths in bytes, equal to screen columns. The texts are as wide as their columns in
// the dish record; the numbers have the widths they are shown in.
struct FieldWidths {
  int name = store::kNameWidth, janru = store::kJanruWidth, hizuke = store::kHizukeWidth,
      book = store::kBookWidth, page = 4, jikan = 3, cal = 4, zairyou = store::kIngredientWidth,
      memo = store::kMemoWidth;
};

// The fixed-width texts of the detail area: the dish under the list cursor, or the dish an
// editor is filling in, which it changes in place.
struct DetailFields {
  std::string name, janru, hizuke, book, page, jikan, cal;
  std::array<std::string, store::kIngredients> zairyou;
  std::string memo;
};

struct MenuState {
  int last = 1;                            // the menu GRPH opens
  std::array<int, 4> selection{1, 1, 1, 1};  // the entry each menu opens on
};

struct Program {
  explicit Program(tui::Console& console)
      : con(console), msg(console, palette, settings.alarm, settings.display) {
    con.SetWarning([this](std::string_view text) { return msg.WarnUntilKey(text, 24); });
  }
  ~Program() { con.SetWarning(nullptr); }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  tui::Console& con;
  config::Settings settings;
  tui::Palette palette;
  tui::MessageLine msg;
  tui::WindowStack windows{con};  // open pop-up windows and the window colours
  FieldWidths widths;

  std::string title;   // shown centred on row 25
  std::string header;  // the list's column heading, row 2

  // Held for the whole run, so no second run works on this database (the folder's lock is
  // held by main). Declared before the table: closing a descriptor of the database file drops
  // every lock SQLite holds on it, so the table must be closed first.
  store::RunLock table_lock;
  std::unique_ptr<store::DishTable> table;
  int record_count = 0;

  ListCursor list;  // the dish numbers shown, in number order, with page top and cursor row
  store::Conditions conditions;
  // The order the list is built in; every run starts in number order.
  store::ListOrder order = store::ListOrder::kNumber;
  // What the detail area shows: on the list screen the dish under the cursor as it was last
  // drawn, which every command on that dish writes only while the table still holds its
  // number and name (browse::DishUnderCursor); in an editor the fields being filled in.
  DetailFields detail;

  MenuState menu;
  std::string find_text;  // the text the last find looked for (Shift-JIS, trimmed), for n and N
  text::Readings readings;  // how the dishes' texts read, made by the finds that need them
  bool told_no_dictionary = false;  // a find has said that kanji cannot be found by reading
  // The file name as typed for the last CSV import that brought nothing in (a refused file, a
  // name not found), offered by the next one; empty offers MIZORAN.CSV.
  std::string import_name;
  FepState fep;
  int exit_status = 0;  // of the whole program once it ends: 1 when the exit could not save
  std::string exit_error;  // then what went wrong (UTF-8), for standard error

  int list_count() const { return list.count(); }
  // Dish-list entry k, counted from 1.
  int DishAt(int k) const { return list.DishAt(k); }
  // The entry under the cursor; 0 when the list is empty.
  int current_entry() const { return list.current_entry(); }
  // Makes the index current unless it already is.
  void UseIndex(const char* name) {
    if (table->CurrentIndexName() != name) table->SetIndex(name);
  }
};

}  // namespace session
