#include <algorithm>

#include "print/book_layouts.hpp"
#include "print/line_buffer.hpp"
#include "print/page_control.hpp"
#include "print/print_formats.hpp"
#include "print/print_options.hpp"
#include "print/print_questions.hpp"
#include "print/print_run.hpp"
#include "state/which_data.hpp"
#include "ui/menu_panel.hpp"
#include "ui/printer_stream.hpp"
#include "ui/prompts.hpp"
#include "ui/screen_console.hpp"

namespace cardoro {

namespace {

namespace pf = print_format;

// The preview fits the screen's 80 columns: 2 + 2 x 30 + 3 x 4 = 74.
constexpr int kPreviewWidth = 30;
constexpr int kPreviewGap = 4;
constexpr int kPreviewMargin = 2;
constexpr int kOneSide = 1;
constexpr int kBothSides = 2;
// The side layouts: the lower page on the left, or the higher one.
constexpr int kLowerLeft = 1;
constexpr int kHigherLeft = 2;
// A side is the page's lines and 7 of frame and footer; feeding this less the page's lines after
// it fills the 66-line sheet.
constexpr int kSideFeedBase = 59;
// The preview stops to be read every time this many lines of entries have scrolled by.
constexpr int kPreviewBatch = 16;
constexpr int kPreviewStartRow = 3;

bool previewing(const State& state) {
  return state.PrintJob.preview_mode == "y";
}

// How the book ended: at its end or by the pause, or by a "n" to "Continue Preview (Y/N)?", which
// leaves at once.
enum class BookEnd { kFinished, kPreviewLeft };

// The preview's own geometry on the screen, the settings' on paper.
void set_book_geometry(State& state) {
  PrintRun& run = state.PrintRun;
  PrintJob& job = state.PrintJob;
  if (previewing(state)) {
    run.text_width = kPreviewWidth;
    run.column_gap = kPreviewGap;
    job.left_margin = kPreviewMargin;
    job.print_sides = kOneSide;
  } else {
    const SetupSettings& settings = state.SetupSettings;
    run.text_width = settings.text_column_width;
    run.column_gap = settings.column_spacing;
    job.left_margin = std::max<int>(1, settings.setup_left_margin);
  }
}

// Entries run down page 1, then page 2 and so on; a sheet side carries two pages, so the count of
// pages is even.
void count_pages(State& state) {
  PrintRun& run = state.PrintRun;
  const int which = state.which_data;
  if (which == which_data::kTelephoneName)
    run.lines_per_entry = 1;
  else
    run.lines_per_entry = which <= which_data::kPhoneNameAddress ? 4 : 8;
  run.page_lines = state.SetupSettings.text_lines_per_page;
  const int lines = state.selection_count * run.lines_per_entry;
  run.book_pages = std::max(1, (lines + run.page_lines - 1) / run.page_lines);
  run.book_pages += run.book_pages % 2;
  run.book_sides = run.book_pages / 2;
  run.right_page = run.book_pages;
  run.left_entry = 0;
  run.side_number = 0;
}

void end_side(State& state) {
  state.PrintRun.feed_lines = kSideFeedBase - state.PrintRun.page_lines;
  eject_page(state);
}

// The Esc pause; the preview goes on where it was, whatever the question wrote.
bool book_pause(State& state) {
  ScreenConsole& screen = state.screen();
  const int row = screen.cursor_row();
  const int column = screen.cursor_column();
  const bool stop = check_pause(state);
  if (previewing(state)) screen.move_cursor(row, column);
  return stop;
}

bool preview_left(State& state) {
  return !ask_continue_preview(state);
}

void compose_column(State& state, int position) {
  if (position <= state.selection_count)
    compose_book_entry(state, position);
  else
    compose_blank_column(state);
}

// One row of both pages: the lower page's next entry and the entry of the higher page at the same
// height. A page whose entries have run out gets blank rows, so the frame stays whole.
void print_row(State& state) {
  PrintRun& run = state.PrintRun;
  const int entries_per_page = run.page_lines / run.lines_per_entry;
  run.current_column = 1;
  ++run.left_entry;
  run.right_entry =
      (run.right_page - 1) * entries_per_page + run.lines_on_page / run.lines_per_entry + 1;
  const bool lower_first = run.side_layout == kLowerLeft;
  compose_column(state, lower_first ? run.left_entry : run.right_entry);
  compose_column(state, lower_first ? run.right_entry : run.left_entry);
  run.current_column = pf::kBookEdge;
  for (int n = 1; n <= run.lines_per_entry; ++n) {
    state.LineBuffer.current_line = n;
    begin_piece(state);
    print_line(state);
  }
}

BookEnd print_book_sides(State& state) {
  PrintRun& run = state.PrintRun;
  const bool single_sheets = state.PrintJob.continuous_paper == "n";
  if (!state.PrintJob.print_title.empty()) {
    compose_title_page(state);
    end_side(state);
    if (book_pause(state)) return BookEnd::kFinished;
    if (single_sheets) prompt_new_sheet(state);
    if (previewing(state)) press_any_key(state);
  }
  for (;;) {
    ++run.side_number;
    // Printing both sides, the odd sides carry the higher page on the left: folded and stacked,
    // the sheets then read in page order.
    const bool odd = run.side_number % 2 == 1;
    run.side_layout = state.PrintJob.print_sides == kBothSides && odd ? kHigherLeft : kLowerLeft;
    state.LineBuffer.current_line = 1;
    compose_frame_line(state, dot_char);
    compose_frame_line(state, ' ');
    compose_frame_line(state, ' ');
    run.lines_on_page = 0;
    while (run.lines_on_page < run.page_lines) {
      print_row(state);
      if (book_pause(state)) return BookEnd::kFinished;
      if (run.lines_on_page % kPreviewBatch == 0 && preview_left(state))
        return BookEnd::kPreviewLeft;
    }
    compose_frame_line(state, ' ');
    if (run.side_layout == kLowerLeft)
      compose_footer_line(state, run.side_number, run.right_page);
    else
      compose_footer_line(state, run.right_page, run.side_number);
    compose_frame_line(state, ' ');
    compose_frame_line(state, dot_char);
    end_side(state);
    if (run.side_number >= run.book_sides) return BookEnd::kFinished;
    if (single_sheets) {
      if (run.side_layout == kHigherLeft)
        prompt_back_side(state);
      else
        prompt_new_sheet(state);
    }
    if (preview_left(state)) return BookEnd::kPreviewLeft;
    --run.right_page;
  }
}

// The book, on the screen while previewing, else on the opened printer.
void run_book(State& state) {
  state.records_read_count = 0;
  set_book_geometry(state);
  count_pages(state);
  widen_printer(state, book_line_length(state));
  if (print_book_sides(state) == BookEnd::kPreviewLeft) return;
  if (previewing(state))
    press_any_key(state);
  else
    state.printer->close_printer();
}

// "Preview Book (Y/N)?" and "Print Book (Y/N)?" on the cleared screen; true for "y".
bool ask_book_question(State& state, const char* question) {
  clear_to_prompt(state);
  show_status_line(state);
  state.screen().write_text(question);
  return ask_yes_no(state);
}

}  // namespace

void run_address_book(State& state) {
  PrintJob& job = state.PrintJob;
  ask_title(state);
  if (ask_book_question(state, "Preview Book (Y/N)?")) {
    job.preview_mode = "y";
    // The preview never asks for paper.
    job.continuous_paper.clear();
    state.screen().clear_screen();
    state.screen().move_cursor(kPreviewStartRow, std::nullopt);
    run_book(state);
  }
  const bool print = ask_book_question(state, "Print Book (Y/N)?");
  job.preview_mode.clear();
  if (!print) return;
  choose_print_sides(state);
  if (job.print_sides == kQuitPick) return;
  // Both sides are printed on single sheets, turned over by hand.
  job.continuous_paper = "n";
  if (job.print_sides == kOneSide && choose_paper(state) == kQuitPick) return;
  check_printer(state);
  show_printing(state);
  run_book(state);
}

}  // namespace cardoro
