// The record operations of the main menu on one record: Add, Change, Model, and the end of every
// operation that decides whether the user goes on with another record.
#pragma once

#include <string>

#include "state/state.hpp"

namespace cardoro {

// Enters new records of record_type ("p", "b" or "n") while each form ends with Update.
void add_records(State& state, const std::string& record_type);
// Reads current_record; for Delete and Inquire also shows it.
void open_chosen_record(State& state);
void change_record(State& state);
void model_record(State& state);
// Sets editor_answer to "y" when the user goes on with another record, else "".
void after_operation(State& state);

}  // namespace cardoro
