// Start-up's reading of the data files, the one sequence that the program, its tests and its fuzz
// targets all open a names file with.
#pragma once

#include <functional>

#include "core/state.hpp"

namespace cardoro {

// The category table, the record count, the settings and then the index, each through its own
// loader and its checks; the first file that cannot be trusted is a stop and the rest stay
// unread. `settings_in`, when given, runs once the settings are in and before the index is read:
// start-up takes its colours there. Nothing is written.
void load_data_files(State& state, const std::function<void()>& settings_in = {});

}  // namespace cardoro
