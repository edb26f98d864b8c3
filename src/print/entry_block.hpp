// The entry blocks of Page Size lists and file cards: each record as a column of up to ten lines
// of name, address, record details, comments or notecard text and dates, as much as which_data
// asks for.
#pragma once

#include "state/state.hpp"

namespace cardoro {

// Sets every slot to a single blank, then composes the next record of the selection (print_index
// is its position) in the first column, and for Page Size the record after it in the second
// column. Stops when the selection is used up.
void compose_entry_block(State& state);

// Page Size blocks: moves the filled pieces of each column up over its empty ones, keeping their
// order, and sets block_height to the lines the taller column then needs.
void compact_block(State& state);

}  // namespace cardoro
