/*
 * Builds the lines of a label as strings of their own, which stay valid after the views passed in
 * are gone, and measures the longest in bytes.
 */
#include "state/label_lines.hpp"

#include <algorithm>

namespace cardoro {

LabelLines label_lines(bool personal, std::string_view first_name, std::string_view name,
                       const std::array<std::string_view, address_line_count>& address_lines) {
  LabelLines lines;
  // "Ann" and "Lee" give "Ann Lee"; an empty first name gives " Lee", whose leading blank counts
  // in longest_line.
  lines[0] = personal ? std::string(first_name) + " " + std::string(name) : std::string(name);
  std::copy(address_lines.begin(), address_lines.end(), lines.begin() + 1);
  return lines;
}

LabelLines label_lines(const NameRecord& record) {
  // These views point into record and are needed only until the call below has copied their text.
  std::array<std::string_view, address_line_count> address;
  std::copy(record.address_lines.begin(), record.address_lines.end(), address.begin());
  return is_personal(record) ? label_lines(true, record.name, record.key, address)
                             : label_lines(false, "", record.name, address);
}

std::size_t longest_line(const LabelLines& lines) {
  std::size_t longest = 0;
  for (const std::string& line : lines) longest = std::max(longest, line.size());
  return longest;
}

}  // namespace cardoro
