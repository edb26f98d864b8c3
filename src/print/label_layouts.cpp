/*
 * Appends a record's name line and three address lines to one column of slots 1 to 4, and works
 * out how long a row of such labels gets.
 */
#include "print/label_layouts.hpp"

#include "print/line_buffer.hpp"
#include "print/print_formats.hpp"
#include "print/record_pieces.hpp"

namespace cardoro {

namespace pf = print_format;

void compose_label(State& state) {
  state.LineBuffer.current_line = 1;
  compose_name_line(state);
  for (int i = 1; i <= 3; ++i) {
    state.LineBuffer.current_line = i + 1;
    compose_address_piece(state, i);
  }
}

int label_row_length(const State& state, int across) {
  const PrintRun& run = state.PrintRun;
  // run_labels has copied the left margin into column_gap, so it counts here as the line start.
  if (state.print_format == pf::kCustomLabels) return run.column_gap + run.text_width;
  const int margin = run.label_size_choice == pf::kLaserLabels ? state.PrintJob.left_margin : 0;
  return margin + across * run.text_width + (across - 1) * run.column_gap;
}

}  // namespace cardoro
