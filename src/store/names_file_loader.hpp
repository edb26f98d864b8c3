// Opening a names file: the one sequence of loaders that the program, its exchange commands, its
// tests, benchmarks and fuzz targets all read the data files with.
#pragma once

#include <functional>

#include "state/state.hpp"

namespace cardoro {

// The category table, the record count, the settings and then the index, each through its own
// loader and its checks; the first file that cannot be trusted is a stop and the rest stay
// unread. `settings_in`, when given, runs once the settings are in and before the index is read:
// start-up takes its colours there. Nothing is written.
void load_data_files(State& state, const std::function<void()>& settings_in = {});

// The same without SETUP.ZD0, for the export and the import: they show no screen and print
// nothing, so the settings are not theirs to read, and a settings file out of its ranges does not
// stop them.
void load_names_file(State& state);

}  // namespace cardoro
