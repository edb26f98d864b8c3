// The lines an address label prints of a record, as the record form's label-width warning and the
// import's summary measure them.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "state/record_layout.hpp"
#include "state/state.hpp"

namespace cardoro {

// The name line, then the address lines.
using LabelLines = std::array<std::string, 1 + address_line_count>;

// A person's name line is the first and the last name with a blank between (even without a first
// name, as the label leaves room for it); a business's is its name alone.
LabelLines label_lines(bool personal, std::string_view first_name, std::string_view name,
                       const std::array<std::string_view, address_line_count>& address_lines);
// The same of a person or business record, whose last name is its key.
LabelLines label_lines(const NameRecord& record);

std::size_t longest_line(const LabelLines& lines);

}  // namespace cardoro
