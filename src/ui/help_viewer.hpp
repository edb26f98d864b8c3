// The on-line help: one page of the help file on a cleared screen, then a key wait.
#pragma once

#include "state/state.hpp"

namespace cardoro {

// Shows the page of the function key in last_scan_code (59 = F1: help_page, F2: the next page,
// ...), or a refusal for a key above help_key_count, and waits for a key (left in last_key_text).
void show_help(State& state);

// Shows one page directly, as start-up does: F1 of a one-key help.
void show_help_page(State& state, int page);

}  // namespace cardoro
