// The main menu as a table: each row gives an item's text, the operation it starts, its help page
// and the procedure that runs it, and the menu's rows, its help keys and the dispatch are all read
// from the table. The checks below let the build refuse a table the menu kit cannot show.
#pragma once

#include <span>
#include <string_view>

#include "state/state.hpp"
#include "ui/menu_panel.hpp"

namespace cardoro {

struct MainMenuRow {
  std::string_view heading = {};  // the group an item begins ("Names/data"), beside it
  std::string_view label = {};    // the item; empty, with no heading, for a blank row
  int operation = 0;              // current_operation while it runs, a name of state/operations.hpp
  int help_page = 0;              // what the item's function key shows, a name of help_pages.hpp
  void (*run)(State&) = nullptr;
  // An item that works on the records the Selection menu chose: what it does with them, the
  // record current_record for most, returning whether the user goes on with another record.
  bool (*on_chosen)(State&) = nullptr;
};

constexpr bool is_item(const MainMenuRow& row) {
  return !row.label.empty();
}

constexpr int item_count(std::span<const MainMenuRow> rows) {
  int count = 0;
  for (const MainMenuRow& row : rows) count += is_item(row) ? 1 : 0;
  return count;
}

// The main menu takes its pick, the item's number, as current_operation: the items' operations
// are 1, 2, 3... in the order of the rows.
constexpr bool operations_follow_items(std::span<const MainMenuRow> rows) {
  int number = 0;
  for (const MainMenuRow& row : rows)
    if (is_item(row) && row.operation != ++number) return false;
  return true;
}

// The menu kit shows the first item's page on F1 and the pages after it on the keys after it, so
// the items' pages follow one another.
constexpr bool help_pages_follow_items(std::span<const MainMenuRow> rows) {
  int expected = 0;
  for (const MainMenuRow& row : rows) {
    if (!is_item(row)) continue;
    if (expected != 0 && row.help_page != expected) return false;
    expected = row.help_page + 1;
  }
  return true;
}

// Every item has a procedure, and a blank row none. Not a check of the build: with the sanitizers,
// GCC cannot compare a function's address in a constant expression.
inline bool every_item_runs(std::span<const MainMenuRow> rows) {
  for (const MainMenuRow& row : rows)
    if (is_item(row) != (row.run != nullptr) || (!is_item(row) && !row.heading.empty()))
      return false;
  return true;
}

// The table as the menu kit's description: the rows in their order, F1 the first item's page and
// one function key for each item.
MenuDescription main_menu_description(std::span<const MainMenuRow> rows);

// The row of the item whose pick is `operation`; nullptr for a pick no item has (Quit, Setup).
const MainMenuRow* main_menu_row_of(std::span<const MainMenuRow> rows, int operation);

}  // namespace cardoro
