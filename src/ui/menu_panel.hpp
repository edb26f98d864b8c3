// Menus and the title panel. A caller fills the menu description in the state (menu_heading,
// menu_item, the two columns, help_page, help_key_count), calls a menu, and reads menu_pick:
// 1..9 an item, 10 Quit (Q or Esc), 11 Vary Setup (V, main menu only).
#pragma once

#include <string>
#include <vector>

#include "core/state.hpp"

namespace cardoro {

// The start of the status line of a menu and of the selection list's prompt: "Select Items with"
// and the down and up arrows.
inline const std::string select_hint_text = "Select Items with \x19\x18";

// A menu as a constant table: a row with a heading and an item is an item; a row with both empty
// is a blank row.
struct MenuRow {
  std::string heading;
  std::string item;
};

struct MenuDescription {
  std::string title;
  std::vector<MenuRow> rows;
  int help_page = 0;
  int help_key_count = 0;
  int heading_column = 0;
  int item_column = 0;
};

// Fills the state's menu description from a table, ready for run_menu.
void set_menu(State& state, const MenuDescription& menu);

inline constexpr int kQuitPick = 10;
inline constexpr int kVarySetupPick = 11;

void run_menu(State& state);
// Starts with the item menu_highlight highlighted.
void run_menu_keeping_highlight(State& state);

// Clears the screen and draws the frame, the program's name, the record count, date and time, the
// status line and the function-key legend; ends with the panel visible.
void draw_title_panel(State& state);
// The title panel, then the output position at row 7, column 2, where questions are written.
void show_prompt_screen(State& state);
// The legend of the function keys in the 18 rows from the output position down.
void draw_key_legend(State& state);

}  // namespace cardoro
