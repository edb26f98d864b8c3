// The field editor: every typed answer of the program, edited in place in overtype mode with the
// program's own block cursor.
#pragma once

#include <string>

#include "state/state.hpp"

namespace cardoro {

// Runs one entry of editor_max_length characters at the output position, starting from
// editor_initial_text (or an empty field of underscores). Sets editor_answer (trimmed of trailing
// blanks and underscores), last_scan_code and quit_flag; the output position ends at column 1 of
// the row below the field.
void edit_field(State& state);

// What a caller gives one entry. The field starts at the output position; form_mode,
// help_key_count and help_page are the screen's, not the field's.
struct FieldRequest {
  int max_length = 1;             // editor_max_length
  std::string initial_text = "";  // editor_initial_text; padded with underscores, or cut, to fit
};

// What the entry left in editor_answer, last_scan_code and quit_flag.
struct FieldAnswer {
  std::string answer;
  int scan_code = 0;
  bool quit = false;
};

// Sets editor_max_length and editor_initial_text from the request, runs edit_field and returns its
// results. They stay in the state as well, for the dialogues that look at them after a later call.
FieldAnswer edit_field(State& state, const FieldRequest& request);

// Remembers the output position in field_row and field_column, so that a refused answer can be
// asked again at the same place.
void save_cursor(State& state);

// Puts the output position back at the start of the last field.
void return_to_field(State& state);

}  // namespace cardoro
