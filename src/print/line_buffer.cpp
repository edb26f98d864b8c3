/*
 * Builds printed lines piece by piece in the numbered slots of the LineBuffer. A layout picks a
 * slot with to_slot and appends pieces to it; begin_piece reads current_column to choose between
 * starting the line anew and adding a column. The slot, the column, text_width and column_gap are
 * shared through State, so they have to be set before a piece is composed.
 */
#include "print/line_buffer.hpp"

#include "print/print_formats.hpp"
#include "text/text_fields.hpp"

namespace cardoro {

namespace {

namespace pf = print_format;

// What a line holds before its first column.
std::string line_start(const State& state) {
  switch (state.print_format) {
    case pf::kPageSize:
    case pf::kFileCards:
    case pf::kCustomLabels:
      return blanks(state.PrintRun.column_gap);
    default:
      // Only laser sheets have a margin in front of a row of labels.
      return state.PrintRun.label_size_choice == pf::kLaserLabels
                 ? blanks(state.PrintJob.left_margin)
                 : std::string();
  }
}

}  // namespace

std::string blanks(int count) {
  // A negative count has to become 0 before the cast, since as size_t it would ask for a huge
  // string.
  return std::string(static_cast<std::size_t>(count > 0 ? count : 0), ' ');
}

std::string number_text(long number) {
  return (number < 0 ? "-" : " ") + std::to_string(number < 0 ? -number : number);
}

std::string fitted(std::string_view text, int width) {
  return width < 1 ? std::string() : fixed_field(text, static_cast<std::size_t>(width));
}

void to_slot(State& state, int n) {
  state.LineBuffer.current_line = n;
}

std::string& current_slot(State& state) {
  return state.LineBuffer.slots[static_cast<std::size_t>(state.LineBuffer.current_line)];
}

void fill_slots(State& state, const std::string& text) {
  for (int n = 1; n <= 10; ++n) state.LineBuffer.slots[static_cast<std::size_t>(n)] = text;
}

void begin_piece(State& state) {
  std::string& slot = current_slot(state);
  const PrintRun& run = state.PrintRun;
  if (state.print_format == pf::kAddressBook) {
    // The two pages of a book sheet stand side by side inside a frame of dots.
    if (run.current_column == 0)
      slot = blanks(state.PrintJob.left_margin) + dot_char + blanks(run.column_gap - 1);
    else if (run.current_column == pf::kBookEdge)
      slot += blanks(run.column_gap - 1) + dot_char;
    else
      slot += blanks(run.column_gap);
    return;
  }
  // Column 0 assigns and so drops what the slot held, such as the blank from fill_slots; the left
  // column must therefore come first. A Page Size line with gap 2 and width 37 grows to 2 + 37 + 2
  // + 37 = 78 characters.
  if (run.current_column == 0)
    slot = line_start(state);
  else
    slot += blanks(state.PrintRun.column_gap);
}

void append_piece(State& state, std::string_view text) {
  begin_piece(state);
  current_slot(state) += fitted(text, state.PrintRun.text_width);
}

void compose_blank_piece(State& state) {
  append_piece(state, "");
}

}  // namespace cardoro
