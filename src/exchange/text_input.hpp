// What the vCard and CSV readers check before they look at a file's structure, and the limits
// they hold every file to.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "exchange/contact.hpp"

namespace cardoro {

// No address book writes lines this long; a file that has one is not a contact file.
inline constexpr std::size_t max_line_octets = 1 << 20;
// A names file takes at most 100 records, so a file of more contacts than this cannot be meant.
inline constexpr std::size_t max_contacts = 10000;

// The file without a leading UTF-8 byte order mark.
std::string_view without_byte_order_mark(std::string_view bytes);

// Refuses a file with nothing but blanks and line ends in it, and a file that is not UTF-8 text
// (zero bytes, malformed sequences), naming the line of the first bad byte.
std::optional<ParseError> check_text(std::string_view bytes);

// The error of a line longer than max_line_octets.
ParseError line_too_long(std::size_t line);
// The error of the contact after the max_contacts-th.
ParseError too_many_contacts(std::size_t line);

}  // namespace cardoro
