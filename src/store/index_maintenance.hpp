// Keeping DATA.ZD0, INDEX.ZD0, COUNT.ZD0, the KeyIndex and the counters in step when one record is
// saved, added or deleted. The procedures that show "Saving record" or ask before a delete live in
// records/ and call these for the bytes and the slot bookkeeping.
#pragma once

#include <functional>
#include <string_view>

#include "state/state.hpp"

namespace cardoro {

// Writes KeyIndex entry current_record to INDEX.ZD0; for a live personal record it first builds
// the entry's key from the last name (key) and the first name (name).
void write_index_entry(State& state);

// Writes the current record to DATA.ZD0 and then its index entry, each on the disk before the next
// step, so that an index entry never names DATA bytes that were not written.
void write_record_files(State& state);

// Sets current_record to the slot for a new record: the lowest deleted slot, or RecordCount + 1
// (which is 101 when the names file is full).
void find_free_slot(State& state);

// A new record's form was left without Update: its slot is free again, on disk nothing changed.
void give_back_slot(State& state);

// A new record was saved into current_record: a slot past the end grows RecordCount, written to
// COUNT.ZD0 after the record and its entry; a reused deleted slot lowers DeletedCount.
void count_new_record(State& state);

// The one way a new record is added, whether typed on the form, imported or made for the demo: the
// current record goes into slot current_record, whose KeyIndex entry is filled, stamped as added on
// `date_added` (MMDDYY) and never changed, then through write_record_files and count_new_record:
// the DATA record, its index entry, then COUNT.ZD0 when the names file grows. `before_writing`
// runs once the record is stamped, before the first write: Add shows "Saving record" there.
void write_new_record(State& state, std::string_view date_added,
                      const std::function<void()>& before_writing = {});

// Adds `record` (its type, texts, categories and re-sort text) where Add puts a new one, with the
// index entry Add's form gives it, through write_new_record; returns the slot. A names file with
// no free slot is the stop "The names file is full", before anything is written.
int add_record(State& state, const NameRecord& record, std::string_view date_added);

// Saves `record` (its type, texts, categories and re-sort text) over the live record in
// current_record, which was read last, as Change saves: the added date kept, the changed date
// stamped `date_changed`, the DATA record and then its index entry.
void save_changed_record(State& state, const NameRecord& record, std::string_view date_changed);

// Marks current_record deleted in the KeyIndex and in INDEX.ZD0, keeping its re-sort text; the
// DATA record keeps its bytes. The UID IDENTITY.TXT kept for the slot is forgotten after.
void mark_slot_deleted(State& state);

}  // namespace cardoro
