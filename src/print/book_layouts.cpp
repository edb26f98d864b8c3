#include "print/book_layouts.hpp"

#include <string>

#include "print/line_buffer.hpp"
#include "print/page_control.hpp"
#include "print/print_formats.hpp"
#include "print/record_pieces.hpp"
#include "state/which_data.hpp"
#include "ui/screen_console.hpp"

namespace cardoro {

namespace {

namespace pf = print_format;

// Frame lines of blanks between the top of the cover and its title.
constexpr int kLinesAboveTitle = 8;
// Between the title and the date, this many lines fewer than a page has: the cover is then as tall
// as a side.
constexpr int kCoverFixedLines = 6;
// Where the title and the date start in the cover's right page.
constexpr int kTitleIndent = 2;
constexpr int kDateIndent = 15;

// Each entry or blank column goes in the other column from the one before it.
void next_column(PrintRun& run) {
  run.current_column = run.current_column == 0 ? 1 : 0;
}

// The lines of an entry below its first are indented and narrowed by one character.
struct Indented {
  explicit Indented(PrintRun& run) : run_(run) {
    ++run_.column_gap;
    --run_.text_width;
  }
  ~Indented() {
    --run_.column_gap;
    ++run_.text_width;
  }
  Indented(const Indented&) = delete;
  Indented& operator=(const Indented&) = delete;

 private:
  PrintRun& run_;
};

// Prints `text`, which spans both pages and the gap between them, inside the frame's edges.
void print_framed(State& state, const std::string& text) {
  PrintRun& run = state.PrintRun;
  run.current_column = 0;
  begin_piece(state);
  current_slot(state) += text;
  run.current_column = pf::kBookEdge;
  begin_piece(state);
  print_line(state);
}

std::string footer_text(int width, int page) {
  return blanks(width / 2 - 3) + "-" + number_text(page) + " -";
}

}  // namespace

int book_line_length(const State& state) {
  const PrintRun& run = state.PrintRun;
  return state.PrintJob.left_margin + 2 * run.text_width + 3 * run.column_gap;
}

void compose_book_entry(State& state, int position) {
  PrintRun& run = state.PrintRun;
  read_selected_record(state, position);
  next_column(run);
  to_slot(state, 1);
  compose_entry_name(state);
  if (state.which_data == which_data::kTelephoneName) return;
  const Indented indented(run);
  if (is_notecard(state.record)) {
    for (int i = 1; i <= 7; ++i) {
      to_slot(state, i + 1);
      compose_text_piece(state, i);
    }
    return;
  }
  for (int i = 1; i <= 3; ++i) {
    to_slot(state, i + 1);
    compose_address_piece(state, i);
  }
  if (state.which_data < which_data::kComments) return;
  for (int i = 1; i <= 4; ++i) {
    to_slot(state, i + 4);
    compose_text_piece(state, i);
  }
}

void compose_blank_column(State& state) {
  PrintRun& run = state.PrintRun;
  next_column(run);
  for (int n = 1; n <= run.lines_per_entry; ++n) {
    to_slot(state, n);
    compose_blank_piece(state);
  }
}

void compose_frame_line(State& state, char fill) {
  const PrintRun& run = state.PrintRun;
  current_slot(state) =
      blanks(state.PrintJob.left_margin) + dot_char +
      std::string(static_cast<std::size_t>(2 * run.text_width + 3 * run.column_gap - 2), fill) +
      dot_char;
  print_line(state);
}

void compose_footer_line(State& state, int left_page, int right_page) {
  PrintRun& run = state.PrintRun;
  run.current_column = 0;
  append_piece(state, footer_text(run.text_width, left_page));
  run.current_column = 1;
  append_piece(state, footer_text(run.text_width, right_page));
  run.current_column = pf::kBookEdge;
  begin_piece(state);
  print_line(state);
}

void compose_title_page(State& state) {
  const PrintRun& run = state.PrintRun;
  const int width = run.text_width;
  const std::string& title = state.PrintJob.print_title;
  // The left page and the gap lie before the right page.
  const int right_page_start = run.column_gap + width;
  to_slot(state, 1);
  compose_frame_line(state, dot_char);
  for (int n = 0; n < kLinesAboveTitle; ++n) compose_frame_line(state, ' ');
  print_framed(state, blanks(right_page_start + kTitleIndent) + title +
                          blanks(width - static_cast<int>(title.size()) - kTitleIndent));
  for (int n = 0; n < run.page_lines - kCoverFixedLines; ++n) compose_frame_line(state, ' ');
  const std::string date = state.screen().today_text();
  print_framed(state, blanks(right_page_start + kDateIndent) + date +
                          blanks(width - static_cast<int>(date.size()) - kDateIndent));
  compose_frame_line(state, ' ');
  compose_frame_line(state, dot_char);
}

}  // namespace cardoro
