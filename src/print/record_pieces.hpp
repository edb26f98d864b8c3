// The pieces of a printed record: each appends one column of text-width characters to slot
// current_line of the LineBuffer, composed from the current record.
#pragma once

#include "state/state.hpp"

namespace cardoro {

// Reads the record at `position` of the SelectionList into the current record. A notecard has no
// name, phone or address of its own: its name becomes "*" and the other two are emptied, so that
// no piece shows what an earlier record left in them.
void read_selected_record(State& state, int position);

// Business record: the business name. Personal record and notecard: the name, a blank and the key,
// the name cut so that the key always shows whole.
void compose_name_line(State& state);
// The name (last name first for a personal record), a leader of dots and the phone number at the
// right edge; blanks instead of dots when the phone is empty or left out (which_data 2).
void compose_name_phone_line(State& state);
// The first line of an entry in a list: a notecard has no phone, so it gets its name line.
void compose_entry_name(State& state);
// Address line i (1..3).
void compose_address_piece(State& state, int i);
// Text line i (1..7) as stored.
void compose_text_piece(State& state, int i);
// The slot number, the categories (when there are any) and the type letter.
void compose_record_piece(State& state);
// When the record was added and changed.
void compose_dates_piece(State& state);

}  // namespace cardoro
