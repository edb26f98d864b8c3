// The ways the binary runs: the screen program on the terminal, and the set-up of a new
// installation or of the demo names file.
#pragma once

#include <cstdio>
#include <string>

namespace cardoro {

class DataDirectory;

// The screen program in `directory`, on the terminal; one program at a time per directory. Its
// print runs go to LPT1.PRN there, or, with a `print_command`, each into a run of that command.
// Without `colours` it draws as on a terminal that has none.
void run_screen_program(const std::string& directory, const std::string& print_command = "",
                        bool colours = true);

// Writes the starter files that are missing into the directory (never overwriting one) and
// reports each file on `report`.
void create_new_installation(DataDirectory& dir, std::FILE* report);

// A new installation (as above) with a names file of made-up sample records, so that a newcomer
// can search, page through a list and print at once. A directory that already holds records is
// left as it is.
void create_demo_names_file(DataDirectory& dir, std::FILE* report);

}  // namespace cardoro
