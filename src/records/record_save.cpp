/*
 * Turns the end of a form, or a yes to the delete question, into calls on the record store, with a
 * SaveLockWait on the stack around both kinds of write so that the waiter is withdrawn on return.
 */
#include "records/record_save.hpp"

#include "records/record_operations.hpp"
#include "records/save_lock_wait.hpp"
#include "store/date_stamps.hpp"
#include "store/index_maintenance.hpp"
#include "ui/prompts.hpp"
#include "ui/screen_console.hpp"

namespace cardoro {

namespace {

void show_saving(State& state) {
  clear_to_prompt(state);
  state.screen().write_text("Saving record");
  state.screen().refresh();
}

}  // namespace

void save_record(State& state) {
  show_saving(state);
  SaveLockWait wait(state);
  write_record_files(state);
}

void store_new_record(State& state, FormOutcome outcome) {
  if (outcome == FormOutcome::Quit) {
    give_back_slot(state);
    return;
  }
  SaveLockWait wait(state);
  // The saving screen appears when write_new_record calls the lambda, which holds state by
  // reference and so must not be kept beyond this call.
  write_new_record(state, today_stamp(state.screen().today_text()),
                   [&state] { show_saving(state); });
}

bool delete_record(State& state) {
  new_prompt_line(state);
  inverse_colors(state);
  state.screen().write_text("Delete this one (Y/N)?");
  if (ask_yes_no(state)) mark_slot_deleted(state);
  return after_operation(state);
}

}  // namespace cardoro
