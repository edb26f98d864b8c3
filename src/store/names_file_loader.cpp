/*
 * Runs the loaders of the data files one after another for two entry points that differ only in
 * whether the settings are read, so a stop thrown by one loader leaves the later ones unrun.
 */
#include "store/names_file_loader.hpp"

#include "store/category_file.hpp"
#include "store/count_file.hpp"
#include "store/index_file.hpp"
#include "store/setup_file.hpp"

namespace cardoro {

namespace {

enum class Settings { Read, Left };

void load_files(State& state, Settings settings, const std::function<void()>& settings_in) {
  load_category_table(state);
  // Cleared before the index is read, so a count from a names file opened earlier does not carry
  // over.
  state.DeletedCount = 0;
  load_record_count(state);
  if (settings == Settings::Read) {
    load_setup_settings(state);
    if (settings_in) settings_in();
  }
  load_key_index(state);
}

}  // namespace

void load_data_files(State& state, const std::function<void()>& settings_in) {
  load_files(state, Settings::Read, settings_in);
}

void load_names_file(State& state) {
  load_files(state, Settings::Left, {});
}

}  // namespace cardoro
