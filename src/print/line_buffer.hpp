// The LineBuffer in which every printed line is composed: its slots, the start of a piece and the
// texts all layouts share.
#pragma once

#include <string>
#include <string_view>

#include "state/state.hpp"

namespace cardoro {

// A number as it is printed: a blank (or "-" when negative) followed by its digits.
std::string number_text(long number);

// `count` blanks (none for a count below 1).
std::string blanks(int count);

// The text cut or filled with blanks to exactly `width` characters (nothing for a width below 1).
std::string fitted(std::string_view text, int width);

// Makes slot `n` the current_line of the LineBuffer.
void to_slot(State& state, int n);

// Slot current_line of the LineBuffer.
std::string& current_slot(State& state);

// Sets every slot 1..10 to `text`.
void fill_slots(State& state, const std::string& text);

// Prepares slot current_line for the next piece: current_column 0 starts the line with the line
// start of the format, any other column appends the gap between columns.
void begin_piece(State& state);

// begin_piece, then the text cut or filled to the text width.
void append_piece(State& state, std::string_view text);

// A piece of text-width blanks.
void compose_blank_piece(State& state);

}  // namespace cardoro
