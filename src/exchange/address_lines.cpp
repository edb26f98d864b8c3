#include "exchange/address_lines.hpp"

#include "exchange/text_lines.hpp"

namespace cardoro {

std::vector<std::string> compose_address(const AddressParts& parts) {
  std::vector<std::string> lines;
  const auto add = [&lines](const std::string& line) {
    if (!trim_blanks(line).empty()) lines.push_back(line);
  };
  add(parts.po_box);
  add(parts.extended);
  lines.insert(lines.end(), parts.street_lines.begin(), parts.street_lines.end());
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
