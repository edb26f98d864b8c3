// The lines of a structured address, as the vCard and CSV readers both compose them.
#pragma once

#include <string>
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

}  // namespace cardoro
