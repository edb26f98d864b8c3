// The main menu, the Type and Selection menus, the record-number prompt and the dispatch of every
// pick.
#pragma once

#include "state/state.hpp"

namespace cardoro {

// Runs the main menu until the user quits.
void main_menu(State& state);

void add_operation(State& state);
void selection_operation(State& state);
void choose_by_record_number(State& state);
// Runs current_operation on current_record.
void run_operation(State& state);
// Appends ", N Recs" (N with its leading blank) to status_text.
void append_record_total(State& state);

}  // namespace cardoro
