#include "exchange/address_lines.hpp"

#include "exchange/text_lines.hpp"

namespace cardoro {

std::vector<std::string> compose_address(const AddressParts& parts) {
  std::vector<std::string> lines;
  // A part may hold line ends of its own (an escaped \n of a vCard, a quoted field of a CSV file):
  // each of its lines is a line of the address, since no address line holds a line end.
  const auto add = [&lines](const std::string& part) {
    for (std::string& line : split_text_lines(part))
      if (!trim_blanks(line).empty()) lines.push_back(std::move(line));
  };
  add(parts.po_box);
  add(parts.extended);
  for (const std::string& street : parts.street_lines) {
    if (street.find('\n') == std::string::npos)
      lines.push_back(street);
    else
      for (std::string& line : split_text_lines(street)) lines.push_back(std::move(line));
  }
  while (!lines.empty() && trim_blanks(lines.back()).empty()) lines.pop_back();
  std::string town;
  if (!parts.region.empty()) {
    town = parts.locality.empty() ? parts.region : parts.locality + ", " + parts.region;
    if (!parts.code.empty()) town += " " + parts.code;
  } else if (!parts.code.empty()) {
    town = parts.locality.empty() ? parts.code : parts.code + " " + parts.locality;
  } else {
    town = parts.locality;
  }
  add(town);
  add(parts.country);
  return lines;
}

}  // namespace cardoro
