#include "general/category_revision.hpp"

#include "state/record_layout.hpp"
#include "store/category_file.hpp"
#include "ui/field_editor.hpp"
#include "ui/keys.hpp"
#include "ui/menu_panel.hpp"
#include "ui/screen_console.hpp"

namespace cardoro {

namespace {

constexpr int kCodeColumn = 5;
constexpr int kDescriptionColumn = 13;
constexpr int kCodeLength = 1;
constexpr int kDescriptionLength = static_cast<int>(category_field_length);
// Category k stands on row 8 + k.
constexpr int kRowBeforeFirstCategory = 8;
// The code of the last row: Down moves to the row below only from a position before it.
constexpr int kLastRowCodePosition = CategoryTable::kPositions - 1;
// The position after the last description: moving forward out of that description saves.
constexpr int kPastLastPosition = CategoryTable::kPositions + 1;

enum class Column { Code, Description };

int row_of(int position) {
  return kRowBeforeFirstCategory + (position + 1) / 2;
}

void draw_category_screen(State& state) {
  ScreenConsole& screen = state.screen();
  // The keys stay in the legend for the whole screen; form_mode keeps them from opening help.
  set_key_legend(state, {2, " Quit  ", " Update"});
  show_prompt_screen(state);
  screen.show_page(1);
  screen.write_text("Category   Description");
  for (int k = 1; k <= category_count; ++k) {
    const int row = kRowBeforeFirstCategory + k;
    screen.move_cursor(row, kCodeColumn);
    screen.write_text(std::string(1, fill_char));
    screen.move_cursor(row, kCodeColumn);
    screen.write_text(state.CategoryTable.code(k));
    screen.move_cursor(row, kDescriptionColumn);
    screen.write_text(std::string(kDescriptionLength, fill_char));
    screen.move_cursor(row, kDescriptionColumn);
    screen.write_text(state.CategoryTable.description(k));
  }
  screen.show_page(0);
}

}  // namespace

void save_category_table(State& state) {
  state.screen().clear_screen();
  write_category_file(state);
}

void revise_categories(State& state) {
  ScreenConsole& screen = state.screen();
  draw_category_screen(state);
  state.editor.form_mode = true;
  int position = 1;
  Column column = Column::Code;
  for (;;) {
    const bool in_code = column == Column::Code;
    const int length = in_code ? kCodeLength : kDescriptionLength;
    std::string& text = state.CategoryTable.positions[position];
    screen.move_cursor(row_of(position), in_code ? kCodeColumn : kDescriptionColumn);
    const FieldAnswer field = edit_field(state, {.max_length = length, .initial_text = text});
    // Kept at once, so that every way out but quit saves what the field holds.
    text = field.answer;

    if (field.scan_code == scan::Up && position > 2) {
      position -= in_code ? 2 : 3;
      column = Column::Code;
      continue;
    }
    if (field.quit) {
      screen.clear_screen();
      load_category_table(state);
      state.editor.form_mode = false;
      return;
    }
    if (field.scan_code == scan::F2) break;
    if (field.scan_code == scan::Down && position < kLastRowCodePosition) {
      position += in_code ? 2 : 1;
      column = Column::Code;
      continue;
    }
    // Enter, a typed code, and Up or Down where there is no row to go to: the next field.
    column = in_code ? Column::Description : Column::Code;
    if (++position == kPastLastPosition) break;
  }
  save_category_table(state);
  state.editor.form_mode = false;
}

}  // namespace cardoro
