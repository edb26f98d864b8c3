// DATA.ZD0: records in the person/business layout (types "p" and "b") or the notecard layout
// ("n"), as state/record_layout.hpp gives them. The type is not in the record; it comes from the
// index.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "state/record_layout.hpp"
#include "state/state.hpp"

namespace cardoro {

// The whole record in the layout of its type; a notecard's unused tail is zero bytes.
std::string encode_data_record(const NameRecord& record);

// Fills the record's DATA fields from the bytes of one slot, in the layout of `record_type`.
// `which_data` 1 takes only name and phone, 2 or 3 also the address lines, any other value
// everything; it does not restrict notecards. The dates are always taken; fields left out keep
// their values. Bytes missing at the end read as blanks.
void decode_data_record(std::string_view bytes, std::string_view record_type, int which_data,
                        NameRecord& record);

// Writes the current record into DATA.ZD0 at slot `current_record`, in place, synced.
void write_data_record(State& state);

}  // namespace cardoro
