/*
 * Brings the program from an open data directory to the main menu, and words the stops that can
 * happen on the way. with_new_names_file_hint adds a second line to a stop and marks it with
 * directory_hint; with_hint_for_directory relies on that mark to swap the line for one naming the
 * directory.
 */
#include "core/start_up.hpp"

#include <cerrno>
#include <string>
#include <string_view>

#include "core/main_menu.hpp"
#include "help_pages.hpp"
#include "store/data_directory.hpp"
#include "store/data_files.hpp"
#include "store/names_file_loader.hpp"
#include "ui/help_viewer.hpp"
#include "ui/prompts.hpp"
#include "ui/screen_console.hpp"

namespace cardoro {

void start_up(State& state) {
  ScreenConsole& screen = state.screen();
  screen.clear_function_key_texts();
  screen.set_text_mode();
  state.form_rows = {2, 4};
  try {
    load_data_files(state, [&screen, &state] {
      // Colours are applied before the index is read, so the help pages appear in them.
      screen.set_colors(state.SetupSettings.foreground_color, state.SetupSettings.background_color,
                        state.SetupSettings.background_color);
      screen.hide_cursor();
    });
  } catch (const Stop& stop) {
    throw with_new_names_file_hint(stop, *state.data_dir);
  }
  // With a capacity of 100 the notice appears from 100 slots in use; 99 still leaves one free.
  if (state.RecordCount > names_file_capacity - 1)
    show_help_page(state, help_pages::kNamesFileFull);
  show_help_page(state, help_pages::kOpening);
  main_menu(state);
}

namespace {

constexpr std::string_view kHintSeparator = "\n";

// Must match exactly what with_new_names_file_hint appends, because with_hint_for_directory cuts
// this many characters off the message.
std::size_t hint_length() {
  return kHintSeparator.size() + std::string_view(kNewNamesFileHint).size();
}

bool holds_records(const DataDirectory& dir) {
  return dir.exists(data_file_name) || dir.exists(index_file_name);
}

// The directory as a shell reads it back, so that the command of the hint can be pasted.
std::string shell_word(const std::string& text) {
  const bool plain = !text.empty() && text.find_first_not_of(
                                          "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                          "0123456789_./+-,:@%") == std::string::npos;
  if (plain) return text;
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

Stop with_new_names_file_hint(const Stop& stop, const DataDirectory& dir) {
  const auto not_found = [&](std::string_view name) {
    return stop.kind == Stop::Kind::FileCondition && stop.error == ENOENT && stop.file == name;
  };
  const bool mended_by_new_names_file = not_found(category_file_name) ||
                                        not_found(setup_file_name) ||
                                        (not_found(count_file_name) && !holds_records(dir));
  if (!mended_by_new_names_file) return stop;
  Stop hinted = stop;
  hinted.message += kHintSeparator;
  hinted.message += kNewNamesFileHint;
  hinted.directory_hint = true;
  return hinted;
}

Stop with_hint_for_directory(const Stop& stop, const std::string& directory) {
  if (stop.kind == Stop::Kind::NamesFileInUse) return names_file_in_use(directory);
  // Without the mark the message does not end in the hint, and the resize below would cut into its
  // own text.
  if (!stop.directory_hint) return stop;
  Stop hinted = stop;
  hinted.message.resize(stop.message.size() - hint_length());
  hinted.message += "\nTo start a new names file in " + directory + ", run: cardoro -d " +
                    shell_word(directory) + " --new";
  // Cleared because the old hint is gone; a second call then returns the stop unchanged.
  hinted.directory_hint = false;
  return hinted;
}

void end_program(State& state) {
  // The colours are put back before the clearing, so that the screen is cleared in them.
  normal_colors(state);
  state.screen().clear_screen();
}

}  // namespace cardoro
