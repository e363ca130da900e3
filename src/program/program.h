// Everything the commands share for the whole run, built by start-up and passed by reference
// to every command. There is no other program-wide state.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "config/config.h"
#include "store/dish_list.h"
#include "store/dish_table.h"
#include "tui/console.h"
#include "tui/message_line.h"

namespace program {

inline constexpr int kDishLimit = 9999;
inline constexpr int kJanruCapacity = 300, kBookCapacity = 300, kZairyouCapacity = 1000;

// Field widths in bytes, equal to screen columns.
struct FieldWidths {
  int name = 30, janru = 20, hizuke = 6, book = 30, page = 4, jikan = 3, cal = 4, zairyou = 20,
      memo = 70;
};

// The fixed-width texts of the dish under the list cursor, which the editors change in place.
struct CurrentDish {
  std::string name, janru, hizuke, book, page, jikan, cal;
  std::array<std::string, 6> zairyou;
  std::string memo;
};

struct MenuState {
  int last = 1;                            // the menu GRPH opens
  std::array<int, 4> selection{1, 1, 1, 1};  // the entry each menu opens on
};

struct Program {
  explicit Program(tui::Console& console)
      : con(console), msg(console, palette, settings.alarm, settings.display) {}
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  tui::Console& con;
  config::Settings settings;
  tui::Palette palette;
  tui::MessageLine msg;
  FieldWidths widths;

  std::string title;   // shown centred on row 25
  std::string header;  // the list's column heading, row 2

  std::unique_ptr<store::DishTable> table;
  int record_count = 0;

  std::vector<int> dish_list;  // dish numbers in number order; its size is the list count
  store::Conditions conditions;
  int page_top = 1;    // dish-list entry on row 3
  int cursor_row = 1;  // 1-13; the current dish is entry page_top + cursor_row - 1
  CurrentDish current;
  bool hold_detail = false;

  MenuState menu;
  bool shift_held = false, grph_held = false;
  bool quit = false;  // set by the exit command once the user confirmed
  int exit_status = 0;  // of the whole program once it ends: 1 when the exit could not save

  int list_count() const { return static_cast<int>(dish_list.size()); }
  // Dish-list entry k, counted from 1.
  int DishAt(int k) const { return dish_list[static_cast<size_t>(k - 1)]; }
  int current_entry() const { return page_top + cursor_row - 1; }
  // Makes the index current unless it already is.
  void UseIndex(const char* name) {
    if (table->CurrentIndexName() != name) table->SetIndex(name);
  }
};

}  // namespace program
