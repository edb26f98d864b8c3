// The print run: from the printer check to the closed printer. The SelectionList is in its final
// order when a run starts.
#pragma once

#include "state/state.hpp"

namespace cardoro {

// Checks and opens the printer, asks the format's own questions and prints the selection in the
// format print_format; then closes the printer and clears editor_answer. The progress count starts
// from 0 for every run.
void run_print(State& state);

// The closing step of labels, Page Size and file cards: Page Size and laser label sheets are
// ended as a page, the others get one blank line. Closes the printer.
void finish_run(State& state);

// The runs of the formats, each after the printer check.
void run_labels(State& state);     // 1, 2 and 3 Up Labels, Custom Labels
void run_page_size(State& state);  // Page Size phone lists and blocks
void run_file_cards(State& state);
void run_setup_printer(State& state);  // the codes kept on notecards

// The Address Book: the title, the preview on the screen when it is wanted, then, when the book is
// to be printed, its sides, its paper, the printer check and the printed book.
void run_address_book(State& state);

}  // namespace cardoro
