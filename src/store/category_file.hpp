// CATEGORY.ZD0: exactly 450 bytes, a field of category_field_length bytes for each position of the
// category table, alternating code and description.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "state/record_layout.hpp"
#include "state/state.hpp"

namespace cardoro {

inline constexpr std::size_t category_file_length = 450;

std::string encode_category_file(const CategoryTable& table);

// The fields without their trailing blanks. A file shorter than 450 bytes is the stop
// "Input past end"; bytes after the 450th are ignored, and the loader does not read them. A code
// is one character: a code field with more in it keeps its first byte, and a blank first byte
// gives the empty code.
CategoryTable decode_category_file(std::string_view bytes);

// Reads CATEGORY.ZD0 into CategoryTable.
void load_category_table(State& state);

// Replaces CATEGORY.ZD0 with CategoryTable, atomically.
void write_category_file(State& state);

}  // namespace cardoro
