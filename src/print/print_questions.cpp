#include "print/print_questions.hpp"

#include <algorithm>

#include "store/number_text.hpp"
#include "ui/field_editor.hpp"
#include "ui/menu_panel.hpp"
#include "ui/screen_console.hpp"

namespace cardoro {

namespace {

// The question on the redrawn frame, then the first reading of its field.
void ask(State& state, const char* question, int length) {
  show_prompt_screen(state);
  state.screen().write_text(question);
  state.editor_max_length = length;
  edit_field(state);
}

// The same field read again at the same place.
void ask_again(State& state, int length) {
  return_to_field(state);
  state.editor_max_length = length;
  edit_field(state);
}

}  // namespace

void ask_title(State& state) {
  ask(state, "Title (optional): ", 26);
  state.PrintJob.print_title = state.editor_answer;
}

void ask_copies(State& state) {
  ask(state, "Copies (1-999) ", 3);
  while (read_decimal(state.editor_answer) < 1) ask_again(state, 3);
  state.PrintJob.copies = read_decimal(state.editor_answer);
}

void ask_left_margin(State& state) {
  ask(state, "Left Margin Spaces (default=1): ", 2);
  // Two characters hold at most 99; a margin below 1 would print nothing sensible.
  state.PrintJob.left_margin =
      static_cast<int>(std::clamp(read_rounded_down(state.editor_answer), 1L, 99L));
}

void ask_label_height(State& state) {
  ask(state, "Height in inches (1-11) ", 4);
  for (;;) {
    const double height = read_decimal(state.editor_answer);
    if (height >= 1 && height <= 11) {
      state.PrintJob.label_height = height;
      return;
    }
    state.screen().beep();
    ask_again(state, 4);
  }
}

}  // namespace cardoro
