/*
 * Writes the heading on row 7 and category k on row 7 + k, in whatever colors the caller has set.
 */
#include "records/category_panel.hpp"

#include "state/record_layout.hpp"
#include "ui/screen_console.hpp"

namespace cardoro {

void show_category_panel(State& state) {
  ScreenConsole& screen = state.screen();
  screen.move_cursor(7, 57);
  screen.write_text("Categories:      ");
  for (int k = 1; k <= category_count; ++k) {
    screen.move_cursor(7 + k, 59);
    screen.write_text(state.CategoryTable.code(k));
    screen.move_cursor(7 + k, 64);
    screen.write_text(state.CategoryTable.description(k));
  }
}

}  // namespace cardoro
