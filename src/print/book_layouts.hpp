// The address book sheet: two book pages side by side inside a frame of dots, each page a column
// of entries with its page number in the footer, and the cover with the title and the date.
#pragma once

#include "state/state.hpp"

namespace cardoro {

// The characters of every line of a book sheet in the run's geometry.
int book_line_length(const State& state);

// Appends the entry of the record at selection position `position` in the next column of slots
// 1..lines_per_entry: the name and phone (a notecard's name line), then, one blank further in and
// one character narrower, the address lines and comments or the notecard's text.
void compose_book_entry(State& state, int position);
// A page that has no entry for the row: blanks on each of the row's lines.
void compose_blank_column(State& state);

// Prints a line of the frame: its two edges joined by dots, or by blanks.
void compose_frame_line(State& state, char fill);
// Prints the footer line with the numbers of the left and the right page.
void compose_footer_line(State& state, int left_page, int right_page);

// Prints the cover, a sheet side as tall as the others: the title two blanks into the right page,
// the date further down.
void compose_title_page(State& state);

}  // namespace cardoro
