#include "print/entry_block.hpp"
#include "print/page_control.hpp"
#include "print/page_size_layouts.hpp"
#include "print/print_options.hpp"
#include "print/print_questions.hpp"
#include "print/print_run.hpp"
#include "state/which_data.hpp"
#include "ui/menu_panel.hpp"

namespace cardoro {

namespace {

// Lines of a Page Size page, header included, and the geometry of its two columns.
constexpr int kPageLines = 58;
constexpr int kColumnWidth = 37;
constexpr int kColumnGap = 2;
// Blank lines between two blocks on a page.
constexpr int kBlockGap = 2;

void next_sheet(State& state) {
  end_sheet(state);
  if (state.PrintJob.continuous_paper != "y") prompt_new_sheet(state);
}

// Telephone/Name: entries run down the left column of a page and on down its right column.
void print_phone_list(State& state) {
  PrintRun& run = state.PrintRun;
  run.print_index = 0;  // the last left-hand entry printed
  for (;;) {
    compose_page_header(state);
    const int rows = run.page_lines - run.header_lines;
    int right = 0;
    while (run.lines_on_page < run.page_lines) {
      if (run.print_index >= state.selection_count) return;
      ++run.print_index;
      right = run.print_index + rows;
      compose_phone_line(state, run.print_index, right);
      // Printed before the pause, so that stopping loses no composed line.
      print_line(state);
      if (check_pause(state)) return;
    }
    if (right >= state.selection_count) return;
    next_sheet(state);
    run.print_index += rows;
  }
}

void compose_block(State& state) {
  compose_entry_block(state);
  compact_block(state);
}

// Blocks of two entries side by side; a block that does not fit on the page starts the next one.
void print_blocks(State& state) {
  PrintRun& run = state.PrintRun;
  run.print_index = 0;
  compose_block(state);
  for (;;) {
    compose_page_header(state);
    for (;;) {
      print_slots(state, 1, run.block_height);
      if (check_pause(state) || run.print_index >= state.selection_count) return;
      compose_block(state);
      if (run.block_height + run.lines_on_page + kBlockGap > run.page_lines) break;
      run.feed_lines = kBlockGap;
      feed_blank_lines(state);
    }
    next_sheet(state);
  }
}

}  // namespace

void run_page_size(State& state) {
  ask_title(state);
  if (choose_paper(state) != kQuitPick) {
    PrintRun& run = state.PrintRun;
    show_printing(state);
    run.page_number = 0;
    run.page_lines = kPageLines;
    run.text_width = kColumnWidth;
    run.column_gap = kColumnGap;
    if (state.which_data == which_data::kTelephoneName)
      print_phone_list(state);
    else
      print_blocks(state);
  }
  finish_run(state);
}

}  // namespace cardoro
