// COUNT.ZD0: one line, the record count in decimal digits, then CR LF.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "state/state.hpp"

namespace cardoro {

std::string encode_count_file(int record_count);

// The count, read as a decimal number and rounded. An empty file is "Input past end"; text
// without a leading number, or a count outside 0..100, is a stop: read as 0 it would let the
// next Add overwrite slot 1, and above 100 it would run past the names file. Only the first
// number_file_limit bytes are used; a count that does not end within them is a stop too.
std::int16_t decode_count_file(std::string_view bytes);

// Reads COUNT.ZD0 into RecordCount.
void load_record_count(State& state);

// Replaces COUNT.ZD0 with RecordCount, atomically.
void write_count_file(State& state);

}  // namespace cardoro
