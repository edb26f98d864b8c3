/*
 * Positions, colours and writes short messages on the state's screen, and reads the keys and y/n
 * answers that follow them. Messages drawn in inverse colours go back to the normal pair before
 * returning, so later output is not highlighted. Both routines that wait for the person first
 * flush an open printer, then leave what was typed in the state.
 */
#include "ui/prompts.hpp"

#include "ui/field_editor.hpp"
#include "ui/printer_stream.hpp"
#include "ui/screen_console.hpp"

namespace cardoro {

namespace {
constexpr int kPromptColumn = 7;
constexpr int kStatusRow = 25;
constexpr std::size_t kStatusWidth = 79;
// A print run that stops to ask the person something has sent the printer all it has so far:
// the sheet it ejected is out before they are asked for the next one or whether to go on.
void send_held_printer_bytes(State& state) {
  // A run without a printer, or with its channel closed, has nothing to send; a failed write can
  // stop the program here, before the question is read.
  if (state.printer != nullptr && state.printer->is_open()) state.printer->flush_printer();
}

}  // namespace

void normal_colors(State& state) {
  state.screen().set_colors(state.SetupSettings.foreground_color,
                            state.SetupSettings.background_color);
}

void inverse_colors(State& state) {
  state.screen().set_colors(0, 7);
}

void show_status_line(State& state) {
  ScreenConsole& screen = state.screen();
  const int row = screen.cursor_row();
  const int column = screen.cursor_column();
  const std::string& text = state.status_text;
  screen.move_cursor(kStatusRow, 1);
  inverse_colors(state);
  // Text that is too long loses its start: of 85 characters the first 6 are dropped.
  screen.write_text(text.size() > kStatusWidth ? text.substr(text.size() - kStatusWidth) : text);
  normal_colors(state);
  screen.move_cursor(row, column);
}

void new_prompt_line(State& state) {
  state.screen().write_text("", true);
  state.screen().move_cursor(std::nullopt, kPromptColumn);
}

void clear_to_prompt(State& state) {
  state.screen().clear_screen();
  state.screen().move_cursor(2, kPromptColumn);
}

void show_working(State& state) {
  new_prompt_line(state);
  state.screen().write_text("Working...", true);
  state.screen().refresh();
}

void show_searching(State& state) {
  // The line end that follows moves on from row 3, so the message lands on row 4, column 7.
  state.screen().move_cursor(3, std::nullopt);
  new_prompt_line(state);
  inverse_colors(state);
  state.screen().write_text("Searching", true);
  normal_colors(state);
  state.screen().refresh();
}

void show_no_match(State& state) {
  new_prompt_line(state);
  inverse_colors(state);
  state.screen().write_text("Match not found", true);
  normal_colors(state);
}

void wait_for_key(State& state) {
  send_held_printer_bytes(state);
  state.last_key_text = state.screen().wait_key();
}

void press_any_key(State& state) {
  new_prompt_line(state);
  inverse_colors(state);
  state.screen().write_text("(Push any key to continue)");
  normal_colors(state);
  wait_for_key(state);
}

bool ask_yes_no(State& state) {
  send_held_printer_bytes(state);
  normal_colors(state);
  state.screen().write_text(" ");
  for (;;) {
    edit_field(state, {.max_length = 1});
    std::string& answer = state.editor.editor_answer;
    // Adding 32 turns Y (89) into y (121) and N (78) into n (110); other bytes below 91 change
    // too, but none becomes y or n. An empty answer skips this and is asked again.
    if (!answer.empty() && static_cast<unsigned char>(answer[0]) < 91)
      answer[0] = static_cast<char>(answer[0] + 32);
    if (answer == "y" || answer == "n") return answer == "y";
    state.screen().beep();
    state.screen().move_cursor(state.editor.field_row, state.editor.field_column);
  }
}

}  // namespace cardoro
