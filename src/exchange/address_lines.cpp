#include "exchange/address_lines.hpp"

#include <algorithm>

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
  // Street lines do not go through `add`, which would drop the empty lines between them. Trailing
  // empty ones are removed below, before the town line follows.
  for (const std::string& street : parts.street_lines) {
    if (street.find('\n') == std::string::npos)
      lines.push_back(street);
    else
      for (std::string& line : split_text_lines(street)) lines.push_back(std::move(line));
  }
  while (!lines.empty() && trim_blanks(lines.back()).empty()) lines.pop_back();
  std::string town;
  if (!parts.region.empty()) {
    // The comma is written only between two parts that are present: region "IL" and code "62701"
    // without a locality give "IL 62701".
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

namespace {

// Plain ranges rather than isdigit, which depends on the locale and is undefined for negative char
// values.
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

bool is_capital(char c) {
  return c >= 'A' && c <= 'Z';
}

// "62701" or "62701-1234".
bool is_zip_code(std::string_view code) {
  if (code.size() != 5 && code.size() != 10) return false;
  // Index 5 exists only in the ten-character form, where it must be the hyphen, so one loop checks
  // both lengths.
  for (std::size_t i = 0; i < code.size(); ++i)
    if (i == 5 ? code[i] != '-' : !is_digit(code[i])) return false;
  return true;
}

// "Springfield, IL 62701"
bool split_region_form(std::string_view line, AddressSplit& split) {
  const std::size_t comma = line.rfind(", ");
  if (comma == std::string_view::npos || comma == 0) return false;
  const std::string_view rest = line.substr(comma + 2);
  if (rest.size() < 4 || !is_capital(rest[0]) || !is_capital(rest[1]) || rest[2] != ' ' ||
      !is_zip_code(rest.substr(3)))
    return false;
  split.locality = line.substr(0, comma);
  split.region = rest.substr(0, 2);
  split.code = rest.substr(3);
  return true;
}

// "10115 Berlin"
bool split_code_form(std::string_view line, AddressSplit& split) {
  const std::size_t blank = line.find(' ');
  if (blank != 4 && blank != 5) return false;
  for (std::size_t i = 0; i < blank; ++i)
    if (!is_digit(line[i])) return false;
  const std::string_view town = trim_blanks(line.substr(blank + 1));
  if (town.empty()) return false;
  split.code = line.substr(0, blank);
  split.locality = town;
  return true;
}

AddressParts parts_of(const std::vector<std::string>& lines, const AddressSplit& split) {
  AddressParts parts;
  parts.street_lines.assign(lines.begin(),
                            lines.begin() + static_cast<std::ptrdiff_t>(split.street_lines));
  parts.locality = std::string(split.locality);
  parts.region = std::string(split.region);
  parts.code = std::string(split.code);
  return parts;
}

// Whether compose_address of the split gives the lines back, which only a split that an import
// puts back together as it was does. Lines without line ends compose back whenever the town line
// is made again as it stands (the line before it is not empty, and a town line holds no blank
// part), which spares the export a composing of each address; others are composed to be sure.
bool composes_back(const std::vector<std::string>& lines, const AddressSplit& split) {
  const bool plain = std::none_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find('\n') != std::string::npos;
  });
  if (!plain) return compose_address(parts_of(lines, split)) == lines;
  // The region form is made again from its own pieces of the line; the code form loses the
  // blanks around its town.
  const std::string_view town = lines.back();
  return !split.region.empty() || town.substr(split.code.size() + 1) == split.locality;
}

}  // namespace

AddressSplit split_address_lines(const std::vector<std::string>& lines) {
  AddressSplit whole;
  whole.street_lines = lines.size();
  if (lines.empty()) return whole;
  if (lines.size() > 1 && trim_blanks(lines[lines.size() - 2]).empty()) return whole;
  AddressSplit split;
  split.street_lines = lines.size() - 1;
  const std::string& town = lines.back();
  if (!split_region_form(town, split) && !split_code_form(town, split)) return whole;
  return composes_back(lines, split) ? split : whole;
}

AddressParts split_address(const std::vector<std::string>& lines) {
  return parts_of(lines, split_address_lines(lines));
}

}  // namespace cardoro
