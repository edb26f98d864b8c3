#include <algorithm>
#include <cmath>

#include "print/label_layouts.hpp"
#include "print/page_control.hpp"
#include "print/print_formats.hpp"
#include "print/print_questions.hpp"
#include "print/print_run.hpp"
#include "print/record_pieces.hpp"
#include "print/run_description.hpp"

namespace cardoro {

namespace {

namespace pf = print_format;

// Ten rows of labels make a laser sheet.
constexpr int kRowsPerSheet = 10;
// A label row takes six printer lines per inch of label height, four of them the label's own.
constexpr int kLinesPerInch = 6;
constexpr int kLabelLines = 4;

// The questions of the label formats, after the printer check.
void ask_label_questions(State& state) {
  PrintRun& run = state.PrintRun;
  PrintJob& job = state.PrintJob;
  job.copies = 0;
  run.label_count = state.selection_count;
  if (state.selection_count == 1) {
    ask_copies(state);
    // Only whole labels are printed.
    run.label_count = static_cast<int>(std::floor(job.copies));
  }
  if (state.print_format == pf::kCustomLabels) {
    ask_left_margin(state);
    run.column_gap = job.left_margin;
    ask_label_height(state);
    run.label_size_choice = pf::kCustomLabelSize;
  } else {
    run.label_size_choice = std::clamp<int>(state.SetupSettings.label_width_choice, 1, 6);
    if (run.label_size_choice == pf::kLaserLabels) ask_left_margin(state);
    run.column_gap = 3;
    job.label_height = 1;
  }
}

// The blank lines fed between one row of labels and the next.
int lines_between_rows(const State& state) {
  return static_cast<int>(std::floor(kLinesPerInch * state.PrintJob.label_height - kLabelLines));
}

}  // namespace

void run_labels(State& state) {
  PrintRun& run = state.PrintRun;
  const int across = state.print_format == pf::kCustomLabels ? 1 : state.print_format;
  const bool copies = state.selection_count == 1;
  ask_label_questions(state);
  show_printing(state);
  run.text_width = label_width_table[static_cast<std::size_t>(run.label_size_choice)];
  run.print_index = 0;
  run.feed_lines = 1;
  widen_printer(state, label_row_length(state, across));
  describe_label_run(state, across, kLabelLines,
                     kLabelLines + std::max(0, lines_between_rows(state)));
  // A row is printed only when its first label is within the count.
  while (run.print_index < run.label_count) {
    feed_blank_lines(state);
    run.current_column = 0;
    for (int k = 0; k < across && run.print_index < run.label_count; ++k) {
      ++run.print_index;
      // Copies of the one selected record are read once.
      if (!copies || run.print_index == 1)
        read_selected_record(state, copies ? 1 : run.print_index);
      compose_label(state);
      ++run.current_column;
    }
    print_slots(state, 1, 4);
    if (check_pause(state) || run.print_index >= run.label_count) break;
    run.feed_lines = lines_between_rows(state);
    if (run.label_size_choice == pf::kLaserLabels &&
        run.print_index % (kRowsPerSheet * across) == 0) {
      end_sheet(state);
      run.feed_lines = 1;
    }
  }
  finish_run(state);
}

}  // namespace cardoro
