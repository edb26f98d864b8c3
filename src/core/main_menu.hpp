// The main menu, what its Type and Selection picks start, the record-number prompt and the
// dispatch of every pick (the menus themselves: core/main_menu_rows.hpp and
// records/selection_menus.hpp).
#pragma once

#include <span>

#include "core/main_menu_rows.hpp"
#include "state/state.hpp"

namespace cardoro {

// The main menu's table, as the menu shows it.
std::span<const MainMenuRow> main_menu_rows();

// Runs the main menu until the user quits.
void main_menu(State& state);

void add_operation(State& state);
void selection_operation(State& state);
void choose_by_record_number(State& state);
// Runs current_operation on current_record (Print: on the SelectionList); true when the user
// goes on with another record.
bool run_operation(State& state);
// Appends ", N Recs" (N with its leading blank) to status_text.
void append_record_total(State& state);

}  // namespace cardoro
