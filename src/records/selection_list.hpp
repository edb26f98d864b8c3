// The lettered list from which a record is picked for Change, Delete, Inquire or Model: up to 20
// entries of the sorted SelectionList per page, lines "a" to "t", chosen by letter or with the
// arrow keys. The page and the highlighted line (list_page_end, highlight_line) are kept between
// showings, so that after an operation the list comes back where the user left it.
#pragma once

#include "state/state.hpp"

namespace cardoro {

// Shows the page after list_page_end (the first page after the last) and waits for a choice.
// Returns with current_record set and the record opened, or with quit_flag set when the user left
// with F1 or Esc. A selection of one record is opened at once, without the list and without
// touching quit_flag. Reads its keys itself; form_mode is left as it is.
void show_selection_list(State& state);

// Writes the entry of current_record on page line `line` (1..20) in the current colours: its
// letter, its key, its record number under "Rec#", its type letter in capitals ("D" once
// deleted) and its category codes.
void print_list_line(State& state, int line);

}  // namespace cardoro
