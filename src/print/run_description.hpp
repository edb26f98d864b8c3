// What a run is, told to the printer before its first line: a --print-to command learns from it
// the format and where each label or card stands in the stream.
#pragma once

#include "state/state.hpp"

namespace cardoro {

// The run's format alone, for the formats without labels.
void describe_run_format(State& state);

// A label run of `across` labels a row, in the run's geometry (text_width, column_gap, the line
// start of its label size), each row `row_lines` lines from the one before.
void describe_label_run(State& state, int across, int label_lines, int row_lines);

// A file card run in the run's geometry, one card every `card_lines` lines.
void describe_card_run(State& state, int block_lines, int card_lines);

}  // namespace cardoro
