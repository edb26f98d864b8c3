// The lines of a structured address, as the vCard and CSV readers both compose them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cardoro {

struct AddressParts {
  std::string po_box, extended;
  std::vector<std::string> street_lines;
  std::string locality, region, code, country;
};

// Post office box, extended address, the street lines, the town line and the country, leaving out
// empty ones (a street's inner empty lines stay). The town line is "Springfield, IL 62701" where
// there is a region and "10115 Berlin" where there is none. A part that holds line ends gives a
// line for each of its lines.
std::vector<std::string> compose_address(const AddressParts& parts);

// The lines of an address as street lines and, where its last line has one of the common forms
// of a town line, "Springfield, IL 62701" (a region of two capitals and a ZIP code) or
// "10115 Berlin" (a code of four or five digits first), that line as locality, region and
// code. Where no form matches, or the line before the town line is empty (which the town line
// would close up), every line is a street line. compose_address of the result gives the lines
// back.
AddressParts split_address(const std::vector<std::string>& lines);

// The same split as views into the lines: the first `street_lines` of them are the street, and
// the town line's parts (empty when every line is a street line).
struct AddressSplit {
  std::size_t street_lines = 0;
  std::string_view locality, region, code;
};
AddressSplit split_address_lines(const std::vector<std::string>& lines);

}  // namespace cardoro
