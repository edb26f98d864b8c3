#include "store/index_maintenance.hpp"

#include "store/count_file.hpp"
#include "store/data_directory.hpp"
#include "store/data_files.hpp"
#include "store/data_record.hpp"
#include "store/identity_file.hpp"
#include "store/index_file.hpp"
#include "store/index_key.hpp"

namespace cardoro {

void write_index_entry(State& state) {
  IndexEntry& entry = current_entry(state);
  if (is_personal(state.record) && !is_deletion_mark(entry))
    entry.key = personal_index_key(state.record.key, state.record.name);
  write_index_record(state);
}

void write_record_files(State& state) {
  // A search made beside the program (cardoro --query) holds DATA.ZD0 while it reads; held from
  // the DATA record to its entry, a save is one step to it, and a changed record is never seen
  // with its new fields under its old key.
  const auto held = state.data_dir->hold_for_save(data_file_name);
  write_data_record(state);
  write_index_entry(state);
}

void find_free_slot(State& state) {
  // Only slots up to RecordCount can be deleted ones; were DeletedCount ever out of step with the
  // index, a new record still gets a slot of its own instead of a live one.
  if (state.DeletedCount > 0) {
    for (int n = 1; n <= state.RecordCount; ++n) {
      if (is_deleted(state.KeyIndex[static_cast<std::size_t>(n)])) {
        state.current_record = static_cast<std::int16_t>(n);
        return;
      }
    }
  }
  state.current_record = static_cast<std::int16_t>(state.RecordCount + 1);
}

void give_back_slot(State& state) {
  current_entry(state).type_and_categories = "d";
}

void count_new_record(State& state) {
  if (state.RecordCount < state.current_record) {
    state.RecordCount = state.current_record;
    write_count_file(state);
  } else {
    --state.DeletedCount;
  }
}

void write_new_record(State& state, std::string_view date_added,
                      const std::function<void()>& before_writing) {
  state.record.date_added = date_added;
  state.record.date_changed = "99";
  if (before_writing) before_writing();
  write_record_files(state);
  count_new_record(state);
}

namespace {

// The index entry the record form leaves for `record` in the current slot.
void fill_current_entry(State& state, const NameRecord& record) {
  IndexEntry& entry = current_entry(state);
  entry.type_and_categories = record.record_type + record.categories;
  // A personal key is built from the names when the entry is written.
  entry.key = is_personal(record) ? "" : record.key;
  entry.resort = record.resort;
}

}  // namespace

int add_record(State& state, const NameRecord& record, std::string_view date_added) {
  find_free_slot(state);
  if (state.current_record > names_file_capacity) throw Stop{"The names file is full", 1};
  state.record = record;
  fill_current_entry(state, record);
  write_new_record(state, date_added);
  return state.current_record;
}

void save_changed_record(State& state, const NameRecord& record, std::string_view date_changed) {
  const std::string date_added = state.record.date_added;
  state.record = record;
  state.record.date_added = date_added;
  state.record.date_changed = date_changed;
  fill_current_entry(state, record);
  write_record_files(state);
}

void mark_slot_deleted(State& state) {
  IndexEntry& entry = current_entry(state);
  entry.type_and_categories = "d";
  entry.key.clear();
  write_index_entry(state);
  ++state.DeletedCount;
  forget_kept_uid(*state.data_dir, state.current_record);
}

}  // namespace cardoro
