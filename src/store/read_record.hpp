// The record reader: one slot of the names file into the current record.
#pragma once

#include "state/state.hpp"

namespace cardoro {

// Reads slot `current_record` into `record`: type, categories and key from KeyIndex (the key cut
// before the first byte 4), the other fields from DATA.ZD0 as `which_data` allows; counts
// `records_read_count`. A DATA.ZD0 that ends inside the slot reads its missing bytes as blanks,
// so the record can still be shown, re-entered or deleted; a missing DATA.ZD0 is "File not found".
void read_record(State& state);

}  // namespace cardoro
