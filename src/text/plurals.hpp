// A count with its noun, for the notes and summaries the program writes: "1 line", "3 lines",
// "2 addresses", "4 categories".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cardoro {

// The count and the noun, plural unless the count is 1: "es" after an s, "ies" for a final y,
// else "s".
std::string plural(std::size_t count, std::string_view noun);

}  // namespace cardoro
