#include "core/start_up.hpp"

#include "core/main_menu.hpp"
#include "store/category_file.hpp"
#include "store/count_file.hpp"
#include "store/index_file.hpp"
#include "store/setup_file.hpp"
#include "ui/help_viewer.hpp"
#include "ui/prompts.hpp"
#include "ui/screen_console.hpp"

namespace cardoro {

namespace {

constexpr int kNamesFileFullPage = 68;
constexpr int kOpeningPage = 72;

void load_data_files(State& state) {
  ScreenConsole& screen = state.screen();
  load_category_table(state);
  state.DeletedCount = 0;
  load_record_count(state);
  load_setup_settings(state);
  // Colours are applied before the index is read, so the help pages appear in them.
  screen.set_colors(state.SetupSettings.foreground_color, state.SetupSettings.background_color,
                    state.SetupSettings.background_color);
  screen.hide_cursor();
  load_key_index(state);
}

}  // namespace

void start_up(State& state) {
  ScreenConsole& screen = state.screen();
  screen.clear_function_key_texts();
  screen.set_text_mode();
  state.form_rows = {2, 4};
  try {
    load_data_files(state);
  } catch (const Stop& stop) {
    if (stop.message.rfind("File not found", 0) == 0)
      throw Stop{stop.message + "\n" + kNewNamesFileHint, stop.exit_status};
    throw;
  }
  if (state.RecordCount > names_file_capacity - 1) show_help_page(state, kNamesFileFullPage);
  show_help_page(state, kOpeningPage);
  main_menu(state);
}

void end_program(State& state) {
  normal_colors(state);
  state.screen().clear_screen();
}

}  // namespace cardoro
