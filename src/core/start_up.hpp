// Start-up and program end.
#pragma once

#include "core/state.hpp"

namespace cardoro {

// Prepares the screen, loads the categories, the record count, the settings and the index in that
// order, shows the full notice when the names file is full and the opening page, then runs the
// main menu until the user quits.
void start_up(State& state);

// Clears the screen; the program then ends. Nothing is written: every change was saved when made.
void end_program(State& state);

// The second line of a stop for a missing data file at start-up.
inline constexpr const char* kNewNamesFileHint =
    "To start a new names file in this directory, run: cardoro --new";

}  // namespace cardoro
