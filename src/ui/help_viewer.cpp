/*
 * Shows one help page, or a refusal, and waits for a key. The page comes from state: the function
 * key in last_scan_code counts forward from help_page, within help_key_count. show_help_page fills
 * in those values itself and takes the same path.
 */
#include "ui/help_viewer.hpp"

#include "help_pages.hpp"
#include "state/operations.hpp"
#include "store/help_file.hpp"
#include "ui/keys.hpp"
#include "ui/prompts.hpp"
#include "ui/screen_console.hpp"

namespace cardoro {

namespace {
// The main menu's Help choice shows the guide's pages as pages 1 to 14.
static_assert(help_pages::kGuideLast - help_pages::kGuideFirst + 1 == 14,
              "the guide is shown as Page 1 of 14 to Page 14 of 14");
}  // namespace

void show_help(State& state) {
  ScreenConsole& screen = state.screen();
  clear_to_prompt(state);
  if (state.current_operation == operation::kHelpTour) {
    screen.move_cursor(25, 1);
    inverse_colors(state);
    // Character 27 is the left arrow of code page 437.
    screen.write_text("ESCape = stop,  \x1b = prior page");
    normal_colors(state);
    screen.move_cursor(2, std::nullopt);
    screen.write_text("Page");
    // Numbers the guide from 1: kGuideFirst itself shows as 1.
    screen.write_number(state.legend.help_page - (help_pages::kGuideFirst - 1));
    screen.write_text("of 14", true);
  } else {
    screen.write_text("On-line HELP:", true);
  }
  new_prompt_line(state);
  // F1 gives 1 and F3 gives 3, so with help_page 20 F3 reads page 22. The scan code must be F1 or
  // above.
  const int k = state.editor.last_scan_code - scan::F1 + 1;
  if (k > state.legend.help_key_count) {
    screen.write_text("Use another Function Key", true);
  } else {
    const auto lines = read_help_page(*state.data_dir, state.legend.help_page + k - 1);
    new_prompt_line(state);
    normal_colors(state);
    for (const std::string& line : lines) {
      // Keeps the row and starts the line at column 7.
      screen.move_cursor(std::nullopt, 7);
      screen.write_text(line, true);
    }
  }
  new_prompt_line(state);
  press_any_key(state);
}

void show_help_page(State& state, int page) {
  // These settings make k equal 1, so exactly the given page is read; they remain in the state
  // afterwards.
  state.editor.last_scan_code = scan::F1;
  state.legend.help_page = page;
  state.legend.help_key_count = 1;
  show_help(state);
}

}  // namespace cardoro
