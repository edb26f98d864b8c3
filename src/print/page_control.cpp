/*
 * Sends the composed lines of a print run to the printer, or to the screen while previewing, and
 * keeps count of them. lines_on_page rises with each line sent and each blank line fed, and
 * end_sheet uses it to work out how much of the sheet is left. A run sets feed_lines before a
 * feed, and feeding does not change it. The paper prompts take over the screen, so they draw the
 * progress screen again once a key is pressed.
 */
#include "print/page_control.hpp"

#include <string>

#include "print/line_buffer.hpp"
#include "print/print_formats.hpp"
#include "ui/keys.hpp"
#include "ui/menu_panel.hpp"
#include "ui/printer_stream.hpp"
#include "ui/prompts.hpp"
#include "ui/screen_console.hpp"

namespace cardoro {

namespace {

constexpr int kNarrowestWidth = 80;
constexpr int kPreviewQuestionRow = 23;

bool previewing(const State& state) {
  return state.PrintJob.preview_mode == "y";
}

}  // namespace

void check_printer(State& state) {
  ScreenConsole& screen = state.screen();
  show_prompt_screen(state);
  screen.move_cursor(8, 7);
  screen.write_text("Check printer loaded with forms.");
  screen.move_cursor(10, 7);
  screen.write_text("If printer off, turn it on now.", true);
  press_any_key(state);
  state.printer->open_printer();
}

void show_printing(State& state) {
  show_prompt_screen(state);
  state.screen().write_text("Printing (use ESCape to pause)");
  state.screen().refresh();
}

void print_line(State& state) {
  print_text_line(state, current_slot(state));
}

void print_text_line(State& state, const std::string& text) {
  if (previewing(state))
    state.screen().write_text(text, true);
  else
    state.printer->printer_write(text, true);
  // Previewed lines count too, although blank feeds are skipped while previewing.
  ++state.PrintRun.lines_on_page;
}

void print_slots(State& state, int first, int last) {
  for (int n = first; n <= last; ++n) {
    state.LineBuffer.current_line = n;
    print_line(state);
  }
}

void feed_blank_lines(State& state) {
  if (previewing(state)) return;
  // A label height of 0.5 gives run_labels floor(6 * 0.5 - 4) = -1, and the loop then feeds
  // nothing.
  for (int n = 0; n < state.PrintRun.feed_lines; ++n) {
    state.printer->printer_write(" ", true);
    ++state.PrintRun.lines_on_page;
  }
}

void eject_page(State& state) {
  const int code = state.SetupSettings.page_eject;
  if (code == 0) {
    feed_blank_lines(state);
  } else if (!previewing(state)) {
    state.printer->printer_write(std::string(1, static_cast<char>(code)));
  }
}

void end_sheet(State& state) {
  // A page of 58 lines leaves 66 - 58 = 8 to feed. The count goes back to 0 only after the eject,
  // because feeding adds to it. feed_lines keeps the computed value, so a run sets it again before
  // its next feed.
  state.PrintRun.feed_lines = print_format::kSheetLines - state.PrintRun.lines_on_page;
  eject_page(state);
  state.PrintRun.lines_on_page = 0;
}

namespace {

void prompt_for_paper(State& state, const char* message) {
  show_prompt_screen(state);
  state.screen().write_text(message);
  state.screen().beep();
  press_any_key(state);
  show_printing(state);
}

}  // namespace

void prompt_new_sheet(State& state) {
  prompt_for_paper(state, "Insert new page into printer");
}

void prompt_back_side(State& state) {
  prompt_for_paper(state, "Re-insert current page to print back side");
}

bool check_pause(State& state) {
  ScreenConsole& screen = state.screen();
  if (!previewing(state)) {
    screen.move_cursor(14, 4);
    screen.write_text("Number");
    screen.write_number(state.records_read_count);
    screen.write_text("of");
    screen.write_number(state.selection_count);
  }
  // Cleared before the poll so that a run without Esc leaves no earlier answer behind. A key other
  // than Esc is read and dropped, and a yes to the question returns false, which keeps the run
  // going.
  state.editor.editor_answer.clear();
  if (screen.read_key() != key::Esc) return false;
  screen.move_cursor(10, 7);
  screen.write_text("Continue (Y/N)?");
  return !ask_yes_no(state);
}

bool ask_continue_preview(State& state) {
  if (!previewing(state)) {
    state.editor.editor_answer.clear();
    return true;
  }
  ScreenConsole& screen = state.screen();
  // Two empty lines part the question from the preview, which goes on from the row above it and
  // writes over it.
  screen.write_text("", true);
  screen.write_text("", true);
  screen.move_cursor(kPreviewQuestionRow, std::nullopt);
  screen.write_text("Continue Preview (Y/N)?");
  const bool go_on = ask_yes_no(state);
  screen.move_cursor(state.editor.field_row - 1, std::nullopt);
  return go_on;
}

// A longest line of 79 characters leaves the width alone; one of 80 sets it to 81.
void widen_printer(State& state, int longest) {
  // A line of exactly the width would be ended twice: once by the channel, once by its own end.
  if (longest >= kNarrowestWidth) state.printer->set_printer_width(longest + 1);
}

}  // namespace cardoro
