/*
 * Reads the live records of a loaded names file, compares fitted records with them, and adds,
 * changes or deletes records by slot. Reading and comparing leave the State as it is. The changes
 * hand it to store routines that take no slot, so read_slot first makes the record to be changed
 * or deleted the current one. Slots count from 1 and index KeyIndex directly. A list of records
 * already read does not follow later changes.
 */
#include "exchange/names_file_changes.hpp"

#include "state/which_data.hpp"
#include "store/index_maintenance.hpp"
#include "store/read_record.hpp"
#include "text/text_fields.hpp"

namespace cardoro {

namespace {

void read_slot(State& state, int slot) {
  state.which_data = which_data::kNotAsked;
  state.current_record = static_cast<std::int16_t>(slot);
  // A notecard's reading leaves the person fields as the last record had them.
  state.record = NameRecord{};
  read_record(state);
  // The reader leaves the re-sort text in the index, where the searches and the sort use it.
  state.record.resort = state.KeyIndex[static_cast<std::size_t>(slot)].resort;
}

}  // namespace

void for_each_live_record(const State& state, const NamesFileIdentity& identity,
                          const std::function<void(LiveRecord& record)>& take) {
  // One LiveRecord serves every slot, so `take` must copy or move what it keeps: a reference held
  // past the call would see the next record.
  LiveRecord live;
  read_live_slots(state, live.record, [&](int slot) {
    live.slot = slot;
    live.record.resort.assign(state.KeyIndex[static_cast<std::size_t>(slot)].resort);
    assign_record_uid(live.uid, identity, slot, live.record);
    take(live);
  });
}

std::vector<LiveRecord> read_live_records(const State& state, const NamesFileIdentity& identity) {
  std::vector<LiveRecord> records;
  // RecordCount includes deleted slots, so this is an upper bound: 12 with 2 deleted reserves 12
  // for 10 records.
  records.reserve(static_cast<std::size_t>(state.RecordCount));
  for_each_live_record(state, identity,
                       [&](LiveRecord& record) { records.push_back(std::move(record)); });
  return records;
}

std::map<std::string, int, std::less<>> slots_by_uid(const std::vector<LiveRecord>& records) {
  std::map<std::string, int, std::less<>> slots;
  // emplace keeps the first entry, so of two records with one UID the earlier in the list wins.
  for (const LiveRecord& live : records) slots.emplace(live.uid, live.slot);
  return slots;
}

bool same_content(const NameRecord& fitted, const NameRecord& stored) {
  if (fitted.record_type != stored.record_type || fitted.key != stored.key ||
      fitted.categories != stored.categories || fitted.resort != stored.resort)
    return false;
  const bool notecard = is_notecard(stored);
  const std::size_t lines = notecard ? notecard_line_count : comment_line_count;
  for (std::size_t i = 0; i < lines; ++i)
    if (strip_trailing_blanks(fitted.text_lines[i]) != strip_trailing_blanks(stored.text_lines[i]))
      return false;
  // A notecard's person fields may be leftovers of another record, so comparing them could report
  // a change where there is none.
  if (notecard) return true;
  return fitted.name == stored.name && fitted.phone == stored.phone &&
         fitted.address_lines == stored.address_lines;
}

bool is_same_contact(const NameRecord& fitted, const NameRecord& stored) {
  if (fitted.record_type != stored.record_type || fitted.key != stored.key) return false;
  return is_notecard(stored) || (fitted.name == stored.name && fitted.phone == stored.phone);
}

const LiveRecord* duplicate_of(const NameRecord& fitted, const std::vector<LiveRecord>& records) {
  for (const LiveRecord& live : records)
    if (is_same_contact(fitted, live.record)) return &live;
  return nullptr;
}

// With RecordCount 5 and slots 2 and 4 deleted, three additions get 2, 4 and 6. The second loop
// does not stop at the capacity, so compare `count` with free_slots first.
std::vector<int> slots_for_additions(const State& state, std::size_t count) {
  std::vector<int> slots;
  for (int slot = 1; slot <= state.RecordCount && slots.size() < count; ++slot)
    if (is_deleted(state.KeyIndex[static_cast<std::size_t>(slot)])) slots.push_back(slot);
  for (int slot = state.RecordCount + 1; slots.size() < count; ++slot) slots.push_back(slot);
  return slots;
}

int free_slots(const State& state) {
  return names_file_capacity - state.RecordCount + state.DeletedCount;
}

int add_with_uid(State& state, NamesFileIdentity& identity, const NameRecord& record,
                 std::string_view uid, std::string_view added_on) {
  if (is_keepable_uid(uid)) {
    // Sets current_record to the slot the new record will take, so that the UID can be kept under
    // it before add_record runs.
    find_free_slot(state);
    keep_uid(identity, state.current_record, added_on, uid);
    save_identity(*state.data_dir, identity);
  }
  return add_record(state, record, added_on);
}

void change_in_slot(State& state, int slot, const NameRecord& record, std::string_view changed_on) {
  read_slot(state, slot);
  save_changed_record(state, record, changed_on);
}

void delete_in_slot(State& state, int slot) {
  read_slot(state, slot);
  mark_slot_deleted(state);
}

}  // namespace cardoro
