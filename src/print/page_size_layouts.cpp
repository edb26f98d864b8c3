/*
 * Prints the header of a Page Size page and composes the phone list's lines. The header goes out
 * at once and leaves its line count in PrintRun, where the print loops go on counting. A phone
 * line only waits in slot 1 until the caller prints it.
 */
#include "print/page_size_layouts.hpp"

#include <string>

#include "print/line_buffer.hpp"
#include "print/page_control.hpp"
#include "print/record_pieces.hpp"
#include "ui/screen_console.hpp"

namespace cardoro {

namespace {

void print_blank_lines(State& state, int count) {
  for (int n = 0; n < count; ++n) print_text_line(state, " ");
}

}  // namespace

void compose_page_header(State& state) {
  PrintRun& run = state.PrintRun;
  ++run.page_number;
  run.lines_on_page = 0;
  run.header_lines = 0;
  const std::string& title = state.PrintJob.print_title;
  if (title.empty()) return;
  // The title is centred on the page: h is half its length, halves upward.
  const int half = (static_cast<int>(title.size()) + 1) / 2;
  print_blank_lines(state, 1);
  // With 37 text columns and a gap of 2, a ten-character title has half 5: 23 blanks go before it
  // and 26 after.
  print_text_line(state, "  " + state.screen().today_text() +
                             blanks(run.column_gap + run.text_width - 11 - half) + title +
                             blanks(31 - half) + "Page" + number_text(run.page_number));
  print_blank_lines(state, 2);
  run.lines_on_page = 4;
  run.header_lines = 4;
}

void compose_phone_line(State& state, int left, int right) {
  PrintRun& run = state.PrintRun;
  state.LineBuffer.current_line = 1;
  run.current_column = 0;
  read_selected_record(state, left);
  compose_entry_name(state);
  if (right > state.selection_count) return;
  run.current_column = 1;
  // This replaces the current record, so the left entry must already be composed.
  read_selected_record(state, right);
  compose_entry_name(state);
}

}  // namespace cardoro
