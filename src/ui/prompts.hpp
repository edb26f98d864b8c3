// The small pieces every dialogue shares: the status line on row 25, questions at column 7, the key
// wait and the fixed messages.
#pragma once

#include "state/state.hpp"

namespace cardoro {

// The two colour pairs of the program: the settings' normal pair, and black on white for
// highlights, messages and the status line.
void normal_colors(State& state);
void inverse_colors(State& state);

// The last 79 characters of status_text at row 25, column 1, in black on white; the output position
// is put back afterwards.
void show_status_line(State& state);
// A line end, then column 7 of the new row.
void new_prompt_line(State& state);
// Clears the screen and moves to row 2, column 7.
void clear_to_prompt(State& state);
void show_working(State& state);
void show_searching(State& state);
void show_no_match(State& state);
// Waits for a key and keeps its text in last_key_text.
void wait_for_key(State& state);
void press_any_key(State& state);
// Reads a one-character answer right after the caller's question until it is y or n (either case)
// and returns true for y; leaves "y" or "n" in editor_answer too. Everything else beeps and the
// field is read again.
bool ask_yes_no(State& state);

}  // namespace cardoro
