// The field editor: every typed answer of the program, edited in place in overtype mode with the
// program's own block cursor.
#pragma once

#include "core/state.hpp"

namespace cardoro {

// Runs one entry of editor_max_length characters at the output position, starting from
// editor_initial_text (or an empty field of underscores). Sets editor_answer (trimmed of trailing
// blanks and underscores), last_scan_code and quit_flag; the output position ends at column 1 of
// the row below the field.
void edit_field(State& state);

// Remembers the output position in field_row and field_column, so that a refused answer can be
// asked again at the same place.
void save_cursor(State& state);

// Puts the output position back at the start of the last field.
void return_to_field(State& state);

}  // namespace cardoro
