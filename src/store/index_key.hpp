// The index key of a personal record and the way the record reader takes it apart.
#pragma once

#include <string>
#include <string_view>

#include "state/record_layout.hpp"

namespace cardoro {

// The first word of a first name: up to the first blank found from the second character on, at
// most index_key_length - 1 characters. A blank in the first position does not end it.
std::string first_word(std::string_view first_name);

// Last name, the separator byte 4, the first word of the first name; cut to index_key_length
// characters, so a last name of that length stands alone; without blanks at its end, which the
// index file does not keep.
std::string personal_index_key(std::string_view last_name, std::string_view first_name);

// The key as the record reader gives it: cut before the first byte 4, so a personal record's key
// is its last name.
std::string key_before_separator(std::string_view index_key);
// The same, as a view into the index key.
std::string_view key_view_before_separator(std::string_view index_key);

}  // namespace cardoro
