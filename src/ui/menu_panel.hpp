// Menus and the title panel. A menu's description goes into the state (menu_heading, menu_item,
// the two columns, help_page, help_key_count) from a MenuDescription table; the menu leaves its
// result in menu_pick: an item's number, kQuitPick (Q or Esc) or kVarySetupPick (V, main menu
// only). ask_menu does all of it in one call and returns that pick.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "state/state.hpp"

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
  int help_page = 0;       // the page of F1, a name of help_pages.hpp; F2 shows the next, ...
  int help_key_count = 0;  // the function keys that show a page
  int heading_column = 0;
  int item_column = 0;
};

// Fills the state's menu description from a table, ready for run_menu.
void set_menu(State& state, const MenuDescription& menu);

// An item is picked by one digit, so a menu numbers at most nine; the picks after them are Quit
// and the main menu's Vary Setup.
inline constexpr int kMenuItemCeiling = 9;
inline constexpr int kQuitPick = kMenuItemCeiling + 1;
inline constexpr int kVarySetupPick = kMenuItemCeiling + 2;
// The rows a menu may have, items and blank rows together, so that its Quit line and prompt stay
// above the legend's foot; the main menu has one fewer, for its Vary Setup line.
inline constexpr int kMenuRowCeiling = 12;
inline constexpr int kMainMenuRowCeiling = kMenuRowCeiling - 1;

void run_menu(State& state);
// Starts with the item menu_highlight highlighted.
void run_menu_keeping_highlight(State& state);

// A menu with Help on both legend keys, whatever an earlier screen left there: sets the labels and
// the menu description, runs the menu from item `highlight` and returns menu_pick.
int ask_menu(State& state, const MenuDescription& menu, int highlight = 1);

// Clears the screen and draws the frame, the program's name, the record count, date and time, the
// status line and the function-key legend; ends with the panel visible.
void draw_title_panel(State& state);
// The title panel, then the output position at row 7, column 2, where questions are written.
void show_prompt_screen(State& state);
// The legend of the function keys in the 18 rows from the output position down.
void draw_key_legend(State& state);

// The keys of a legend that offers more than help (F1 Quit, F2 Update or More).
struct KeyLegend {
  int help_key_count = 0;
  std::string left_key_label = "";
  std::optional<std::string> right_key_label = std::nullopt;  // none: F2 keeps the label it has
};

// Sets help_key_count and the labels the legend gives.
void set_key_legend(State& state, const KeyLegend& legend);
// " Help  " on both legend keys.
void set_help_labels(State& state);
// These two draw with the legend's keys, then set help_key_count back to 0: the legend shows the
// keys, but a function key at a later field of the screen opens no help page. The labels stay.
void draw_key_legend(State& state, const KeyLegend& legend);
void show_prompt_screen(State& state, const KeyLegend& legend);

}  // namespace cardoro
