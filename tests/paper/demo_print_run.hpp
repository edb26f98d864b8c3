// A print run of the demo names file in the program's own dialogue, on the headless harness: the
// bytes the printer received.
#pragma once

#include <string>
#include <vector>

#include "state/state.hpp"
#include "support/harness.hpp"

namespace cardoro::testing {

// The demo names file, as `cardoro --demo` writes it, with these records added after its own.
void install_demo_names_file(Harness& h, const std::vector<NameRecord>& more = {});

// Starts the program on the harness, chooses Print at the main menu, types `keys` (from the
// Format menu to the end of the run) and quits; the bytes the run sent to the printer. A run that
// stops or leaves keys unused fails the test.
std::string print_from_main_menu(Harness& h, const std::string& keys);

}  // namespace cardoro::testing
