// INDEX.ZD0: one entry per slot (type and categories, key, re-sort text, as state/record_layout.hpp
// lays them out), and the in-memory KeyIndex built from it at start-up.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "state/record_layout.hpp"
#include "state/state.hpp"

namespace cardoro {

std::string encode_index_entry(const IndexEntry& entry);

// The entry as KeyIndex holds it: fields without trailing blanks; a deleted slot (first byte "d")
// keeps only its type, even when the file still holds its old re-sort text. Bytes missing at the
// end read as blanks.
IndexEntry decode_index_entry(std::string_view bytes);

// Builds KeyIndex entries 1..RecordCount from INDEX.ZD0 and counts DeletedCount; entries above
// RecordCount are emptied. With RecordCount 0 a missing index file is a new names file. An index
// shorter than the count, or an entry of an unknown type, is a stop: the slots cannot be trusted.
// So are two or more live entries past the count (one is a record a crash left in flight): the
// count would let the next Adds overwrite them.
void load_key_index(State& state);

// Writes KeyIndex entry `current_record` as INDEX.ZD0 entry `current_record`, in place, synced.
void write_index_record(State& state);

}  // namespace cardoro
