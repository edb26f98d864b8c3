// The page control of a print run: the printer check, the progress screen, lines, feeds, page
// ends, new sheets and the Esc pause.
#pragma once

#include <string>

#include "state/state.hpp"

namespace cardoro {

// Asks the user to load and switch on the printer, waits for a key, then opens the printer.
void check_printer(State& state);
// "Printing (use ESCape to pause)" on the redrawn prompt screen.
void show_printing(State& state);

// Sends slot current_line as one line (to the screen while previewing) and counts it.
void print_line(State& state);
// The same for a text composed outside the LineBuffer.
void print_text_line(State& state, const std::string& text);
// Prints slots first..last, each as one line.
void print_slots(State& state, int first, int last);
// Sends feed_lines lines of one blank, counted among the lines on the page; nothing while
// previewing or for a count below 1.
void feed_blank_lines(State& state);
// Ends the page: feed_lines blank lines with the "Default" page eject, else the one eject code.
void eject_page(State& state);
// Ends the sheet: with the "Default" eject by feeding the lines that fill it. The next sheet
// starts with no lines on it.
void end_sheet(State& state);
// Asks for a new sheet, then shows the progress screen again.
void prompt_new_sheet(State& state);
// Asks for the sheet just printed to be put back in to print its other side, then shows the
// progress screen again.
void prompt_back_side(State& state);

// Shows how many records have been read out of the selection, then polls the keyboard once; Esc
// asks "Continue (Y/N)?" into editor_answer (cleared otherwise). True when the run is to stop.
bool check_pause(State& state);

// While the book is previewed: "Continue Preview (Y/N)?" on row 23 into editor_answer, with the
// output position left where the preview goes on. Otherwise clears editor_answer. False when the
// person answered N.
bool ask_continue_preview(State& state);

// Lets the channel take lines of `longest` characters without breaking them: the channel ends a
// line by itself when it reaches its width.
void widen_printer(State& state, int longest);

}  // namespace cardoro
