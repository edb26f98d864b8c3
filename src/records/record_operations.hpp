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
// These two end with after_operation and return its answer.
bool change_record(State& state);
bool model_record(State& state);
// Whether the user goes on with another record: when several were found, or the record was
// chosen by its number. Also sets editor_answer to "y" for going on, else "".
bool after_operation(State& state);

}  // namespace cardoro
