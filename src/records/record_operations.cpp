#include "records/record_operations.hpp"

#include "help_pages.hpp"
#include "records/record_display.hpp"
#include "records/record_form.hpp"
#include "records/record_save.hpp"
#include "records/selection_menus.hpp"
#include "state/operations.hpp"
#include "store/date_stamps.hpp"
#include "store/index_maintenance.hpp"
#include "store/read_record.hpp"
#include "ui/help_viewer.hpp"
#include "ui/prompts.hpp"
#include "ui/screen_console.hpp"

namespace cardoro {

namespace {

bool names_file_full(const State& state) {
  return state.current_record > names_file_capacity;
}

// The help page shown instead of a form; the help settings of the screen that called it are kept,
// so the list or prompt that comes back offers the help it offered before.
void show_names_file_full(State& state) {
  const int help_page = state.legend.help_page;
  const int help_key_count = state.legend.help_key_count;
  show_help_page(state, help_pages::kNamesFileFull);
  state.legend.help_page = help_page;
  state.legend.help_key_count = help_key_count;
}

}  // namespace

void add_records(State& state, const std::string& record_type) {
  RecordForm form;
  for (;;) {
    normal_colors(state);
    state.screen().clear_screen();
    find_free_slot(state);
    if (names_file_full(state)) {
      show_names_file_full(state);
      return;
    }
    clear_form_values(form);
    state.record.record_type = record_type;
    const FormOutcome outcome = run_record_form(state, form);
    store_new_record(state, outcome);
    if (outcome != FormOutcome::Update) return;
  }
}

void open_chosen_record(State& state) {
  read_record(state);
  if (state.current_operation == operation::kDelete ||
      state.current_operation == operation::kInquire)
    show_record(state);
}

bool change_record(State& state) {
  const IndexEntry before = current_entry(state);
  normal_colors(state);
  state.screen().clear_screen();
  RecordForm form;
  record_to_form(state, form);
  const FormOutcome outcome = run_record_form(state, form);
  state.record.date_changed = today_stamp(state.screen().today_text());
  if (outcome == FormOutcome::Update)
    save_record(state);
  else
    current_entry(state) = before;
  state.screen().clear_screen();
  return after_operation(state);
}

bool model_record(State& state) {
  const std::int16_t model_slot = state.current_record;
  find_free_slot(state);
  if (names_file_full(state)) {
    show_names_file_full(state);
  } else {
    current_entry(state) = state.KeyIndex[static_cast<std::size_t>(model_slot)];
    normal_colors(state);
    state.screen().clear_screen();
    RecordForm form;
    record_to_form(state, form);
    store_new_record(state, run_record_form(state, form));
  }
  // Also when the names file is full: slot 101 does not exist, and the caller's list or prompt
  // goes on from the model.
  state.current_record = model_slot;
  state.screen().clear_screen();
  return after_operation(state);
}

bool after_operation(State& state) {
  if (state.current_operation == operation::kInquire) press_any_key(state);
  const bool go_on =
      state.selection_count > 1 || state.selection_method == selection_pick::kByRecordNumber;
  state.editor.editor_answer.assign(go_on ? 1 : 0, 'y');
  return go_on;
}

}  // namespace cardoro
