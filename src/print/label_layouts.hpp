// Address labels: one label is four lines (the name line and three address lines); a row holds one
// to three labels side by side.
#pragma once

#include "state/state.hpp"

namespace cardoro {

// Appends one label of the current record to slots 1..4 in the column current_column.
void compose_label(State& state);

// The characters of a full row of `across` labels of the run's geometry, line start included.
int label_row_length(const State& state, int across);

}  // namespace cardoro
