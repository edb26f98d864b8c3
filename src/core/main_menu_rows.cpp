/*
 * Turns the table of menu rows into a menu description and finds the row a pick starts.
 */
#include "core/main_menu_rows.hpp"

#include <string>

namespace cardoro {

MenuDescription main_menu_description(std::span<const MainMenuRow> rows) {
  MenuDescription menu = {.title = "Main Menu", .rows = {}, .heading_column = 7, .item_column = 19};
  for (const MainMenuRow& row : rows) {
    menu.rows.push_back({std::string(row.heading), std::string(row.label)});
    if (!is_item(row)) continue;
    // The count is 0 only until the first item is counted, so this test must precede the
    // increment.
    if (menu.help_key_count == 0) menu.help_page = row.help_page;
    ++menu.help_key_count;
  }
  return menu;
}

// A blank row's operation defaults to 0, so without is_item a lookup of 0 would return it. The
// result points into the caller's table.
const MainMenuRow* main_menu_row_of(std::span<const MainMenuRow> rows, int operation) {
  for (const MainMenuRow& row : rows)
    if (is_item(row) && row.operation == operation) return &row;
  return nullptr;
}

}  // namespace cardoro
