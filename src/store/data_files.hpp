// The names of the data files and the positions of their slots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "state/state.hpp"

namespace cardoro {

inline constexpr std::string_view data_file_name = "DATA.ZD0";
inline constexpr std::string_view index_file_name = "INDEX.ZD0";
inline constexpr std::string_view count_file_name = "COUNT.ZD0";
inline constexpr std::string_view setup_file_name = "SETUP.ZD0";
inline constexpr std::string_view category_file_name = "CATEGORY.ZD0";

// COUNT.ZD0 and SETUP.ZD0 are used as far as this and read one byte further, to tell whether the
// file goes on. The longest either is ever written is 24 bytes (every setting at the top of its
// range), so any hand-edited file fits, while a file grown to gigabytes costs no more than a whole
// one.
// Their stops name the bound: "Record count past the first 4096 bytes".
inline constexpr std::size_t number_file_limit = 4096;
inline constexpr std::size_t number_file_read_length = number_file_limit + 1;

// Where slot `slot` starts in a file of `length`-byte records. A slot outside the names file
// would be a write at a wrong place (slot 0 would wrap to a huge offset), so it stops instead.
inline std::uint64_t slot_offset(int slot, std::size_t length, std::string_view file_name) {
  if (slot < 1 || slot > names_file_capacity) throw record_number_stop(slot, file_name);
  return static_cast<std::uint64_t>(slot - 1) * length;
}

}  // namespace cardoro
