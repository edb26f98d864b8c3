// The record reader: one slot of the names file into the current record, or every live slot at
// once for the commands that take the whole names file.
#pragma once

#include <functional>

#include "state/state.hpp"

namespace cardoro {

// Reads slot `current_record` into `record`: type, categories and key from KeyIndex (the key cut
// before the first byte 4), the other fields from DATA.ZD0 as `which_data` allows; counts
// `records_read_count`. A DATA.ZD0 that ends inside the slot reads its missing bytes as blanks,
// so the record can still be shown, re-entered or deleted; a missing DATA.ZD0 is "File not found".
void read_record(State& state);

// Each live slot up to the record count, in slot order, given to `take` with its record as
// read_record reads it into a blank record with nothing of `which_data` asked, with missing bytes
// and a missing DATA.ZD0 alike (the re-sort text is left in the index, as read_record leaves it).
// DATA.ZD0 is opened once and read a few slots at a time, only as far as the last live slot's
// end, and not at all when no slot is live; each record is made only when its turn comes, so that a
// reader that is done with one before the next keeps only one in memory. The screen program's
// reading (the current record, `which_data`, `records_read_count`) is left as it was.
void read_live_slots(const State& state,
                     const std::function<void(int slot, NameRecord& record)>& take);
// The same, each read into `record` over what it held before, in the room of its texts, which
// spares a reader of many records the making of their texts.
void read_live_slots(const State& state, NameRecord& record,
                     const std::function<void(int slot)>& take);

}  // namespace cardoro
