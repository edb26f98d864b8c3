#include "print/print_questions.hpp"

#include <algorithm>

#include "store/number_text.hpp"
#include "ui/field_editor.hpp"
#include "ui/menu_panel.hpp"
#include "ui/screen_console.hpp"

namespace cardoro {

void ask_left_margin(State& state) {
  show_prompt_screen(state);
  state.screen().write_text("Left Margin Spaces (default=1): ");
  state.editor_max_length = 2;
  edit_field(state);
  // Two characters hold at most 99; a margin below 1 would print nothing sensible.
  state.PrintJob.left_margin =
      static_cast<int>(std::clamp(read_rounded_down(state.editor_answer), 1L, 99L));
}

}  // namespace cardoro
