// Saving and deleting one record as the user meets it: the "Saving record" screen and the delete
// question. The bytes and the slot bookkeeping are done by store/index_maintenance.
#pragma once

#include "records/record_form.hpp"
#include "state/state.hpp"

namespace cardoro {

// Shows "Saving record", then writes the current record to DATA.ZD0 and its KeyIndex entry to
// INDEX.ZD0, in that order, as slot current_record.
void save_record(State& state);

// The end of Add and Model: a form left with Update is saved as a new record stamped today; a
// form left with a quit gives its slot back and writes nothing.
void store_new_record(State& state, FormOutcome outcome);

// Asks "Delete this one (Y/N)?" under the record shown by show_record; on y marks the slot
// deleted. Ends with after_operation either way, and returns its answer: whether the user goes on
// with another record.
bool delete_record(State& state);

}  // namespace cardoro
