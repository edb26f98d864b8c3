// The typed answers of the print dialogue, each asked on the redrawn menu frame at row 7, column 2.
#pragma once

#include <string>

#include "state/state.hpp"

namespace cardoro {

// "Title (optional): "; sets PrintJob.print_title as typed, "" for no title.
void ask_title(State& state);

// "Copies (1-999) "; asked again, without a beep, until the answer reads as a number of at least
// 1. Sets PrintJob.copies, fractions kept.
void ask_copies(State& state);

// "Left Margin Spaces (default=1): " on the redrawn menu frame, the field starting from
// `initial_text`; sets PrintJob.left_margin, rounded down, with anything below 1 (an empty answer,
// 0, a negative number) counting as 1.
void ask_left_margin(State& state, const std::string& initial_text = "");

// "Height in inches (1-11) "; beeps and asks again while the answer is below 1 or above 11. Sets
// PrintJob.label_height, fractions kept.
void ask_label_height(State& state);

}  // namespace cardoro
