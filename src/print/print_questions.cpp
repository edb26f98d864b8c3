#include "print/print_questions.hpp"

#include <algorithm>

#include "text/number_text.hpp"
#include "ui/field_editor.hpp"
#include "ui/menu_panel.hpp"
#include "ui/screen_console.hpp"

namespace cardoro {

namespace {

// The question on the redrawn frame, then the first reading of its field.
std::string ask(State& state, const char* question, const FieldRequest& field) {
  show_prompt_screen(state);
  state.screen().write_text(question);
  return edit_field(state, field).answer;
}

// The same field read again at the same place.
std::string ask_again(State& state, int length) {
  return_to_field(state);
  return edit_field(state, {.max_length = length}).answer;
}

}  // namespace

void ask_title(State& state) {
  state.PrintJob.print_title = ask(state, "Title (optional): ", {.max_length = 26});
}

void ask_copies(State& state) {
  std::string answer = ask(state, "Copies (1-999) ", {.max_length = 3});
  while (read_decimal(answer) < 1) answer = ask_again(state, 3);
  state.PrintJob.copies = read_decimal(answer);
}

void ask_left_margin(State& state, const std::string& initial_text) {
  const std::string answer = ask(
      state, "Left Margin Spaces (default=1): ", {.max_length = 2, .initial_text = initial_text});
  // Two characters hold at most 99; a margin below 1 would print nothing sensible.
  state.PrintJob.left_margin = static_cast<int>(std::clamp(read_rounded_down(answer), 1L, 99L));
}

void ask_label_height(State& state) {
  std::string answer = ask(state, "Height in inches (1-11) ", {.max_length = 4});
  for (;;) {
    const double height = read_decimal(answer);
    if (height >= 1 && height <= 11) {
      state.PrintJob.label_height = height;
      return;
    }
    state.screen().beep();
    answer = ask_again(state, 4);
  }
}

}  // namespace cardoro
