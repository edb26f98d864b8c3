// Start-up and program end.
#pragma once

#include <string>

#include "state/state.hpp"

namespace cardoro {

// Prepares the screen, loads the categories, the record count, the settings and the index in that
// order (load_data_files, taking the stored colours before the index), shows the full notice when
// the names file is full and the opening page, then runs the main menu until the user quits.
void start_up(State& state);

// Clears the screen; the program then ends. Nothing is written: every change was saved when made.
void end_program(State& state);

// The second line of a stop for a missing data file at start-up.
inline constexpr const char* kNewNamesFileHint =
    "To start a new names file in this directory, run: cardoro --new";

class DataDirectory;

// A stop met while opening the names file, with the hint above when the file missing is one that
// `cardoro --new` would write: the categories or the settings, or the count where no records are.
// A lost index, or a lost count beside records, is not mended by a new names file.
Stop with_new_names_file_hint(const Stop& stop, const DataDirectory& dir);

// The same stop for the names file of another directory (cardoro -d DIR): its hint, if it has
// one, begins the names file there rather than where the user stands, and another program on
// the names file is said to be on DIR's.
Stop with_hint_for_directory(const Stop& stop, const std::string& directory);

}  // namespace cardoro
