// Files of a data directory for the tests that run the real binary.
#pragma once

#include <string>
#include <vector>

#include "state/state.hpp"
#include "support/tmux_session.hpp"

namespace cardoro::testing {

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);
// The starter files of a new installation, as `cardoro --new` writes them.
void install_new_names_file(const std::string& directory);

// A new installation holding these records in slots 1, 2, ...: DATA.ZD0, INDEX.ZD0 (a personal
// record's key built from its last and first name) and COUNT.ZD0. Records without dates are
// stamped as added on 12-31-89 and never changed.
void install_names_file(const std::string& directory, const std::vector<NameRecord>& records);

// Text cut or filled to a width: a fixed-width field of a file or a printed line (blanks), or a
// field on the screen (underscores).
std::string padded(const std::string& text, std::size_t width, char fill = ' ');

// Waits for the opening help page, leaves it with a key and waits for the main menu's question;
// false when either screen does not come.
bool pass_opening_page(TmuxSession& tmux);

}  // namespace cardoro::testing
