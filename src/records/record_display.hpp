// The read-only display of the current record, for Inquire and Delete.
#pragma once

#include <string>

#include "state/state.hpp"

namespace cardoro {

// "Personal", "Business" or "Notecard"; "" for any other letter.
std::string type_name(const std::string& record_type);

// Shows the current record (slot current_record) on the screen the caller cleared: the header
// block on rows 3..6, then the fields. The output position ends at column 1 of the row below the
// last field: row 19 for a personal or business record, row 16 for a notecard.
void show_record(State& state);

}  // namespace cardoro
