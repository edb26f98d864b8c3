// What the import and the sync know of the records already in the names file, and the three
// changes they make to it: a record added, a record changed as Change saves it, a record deleted.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/record_contacts.hpp"
#include "exchange/record_identity.hpp"
#include "state/state.hpp"

namespace cardoro {

struct LiveRecord {
  int slot = 0;
  NameRecord record;  // every field, the re-sort text from the index
  std::string uid;
};

// Every live record of the loaded names file, in slot order, with its UID, from one read of
// DATA.ZD0.
std::vector<LiveRecord> read_live_records(const State& state, const NamesFileIdentity& identity);
// The same, each given to `take` as soon as it is read (its fields may be moved away).
void for_each_live_record(const State& state, const NamesFileIdentity& identity,
                          const std::function<void(LiveRecord& record)>& take);

// The slot of each UID.
std::map<std::string, int, std::less<>> slots_by_uid(const std::vector<LiveRecord>& records);

// True when the fitted record holds what the stored one holds: type, key, names, phone, address,
// text lines, categories and re-sort text (not the dates).
bool same_content(const NameRecord& fitted, const NameRecord& stored);

// True when the fitted record has the stored one's type, key, name and phone (a notecard: type
// and key): an import takes it for the same contact.
bool is_same_contact(const NameRecord& fitted, const NameRecord& stored);

// The first live record of the same type, key, name and phone, or null.
const LiveRecord* duplicate_of(const NameRecord& fitted, const std::vector<LiveRecord>& records);

// The slots the next `count` additions go to, lowest deleted slot first, as Add chooses them.
std::vector<int> slots_for_additions(const State& state, std::size_t count);

// How many records the names file has room for.
int free_slots(const State& state);

// The record added as Add would, dated `added_on` (MMDDYY). A keepable `uid` is kept as the
// record's own, written to the identity file before the record, so that a record is never on
// the disk under a UID it did not bring.
int add_with_uid(State& state, NamesFileIdentity& identity, const NameRecord& record,
                 std::string_view uid, std::string_view added_on);

// The record in `slot` takes the fitted record's content, its changed date `changed_on`.
void change_in_slot(State& state, int slot, const NameRecord& record, std::string_view changed_on);

// The record in `slot` deleted, as Delete does.
void delete_in_slot(State& state, int slot);

}  // namespace cardoro
