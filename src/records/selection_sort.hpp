// The stable sort of the selection by a text of each record, read from the in-memory KeyIndex.
#pragma once

#include "state/state.hpp"

namespace cardoro {

// Sorts SelectionList positions 1..selection_count by the key (sort_field 1) or the re-sort text
// (sort_field 2) of each record, in code page 437 byte order (a text that begins another comes
// first); records with equal texts keep their order. Position 0 is left holding record 0, whose
// text is empty.
void sort_selection(State& state);

}  // namespace cardoro
