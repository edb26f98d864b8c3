/*
 * Builds the four fixed names records and writes them out as an installation. The record helper
 * fills five text fields and leaves the others at their defaults, sample_records adds the phone,
 * address and text lines each record needs, and install_sample_names_file passes the list to
 * install_names_file.
 */
#include "support/sample_names.hpp"

#include "support/e2e_files.hpp"

namespace cardoro::testing {

NameRecord record(const std::string& type, const std::string& key, const std::string& name,
                  const std::string& categories, const std::string& resort) {
  NameRecord r;
  r.record_type = type;
  r.key = key;
  r.name = name;
  r.categories = categories;
  r.resort = resort;
  return r;
}

std::vector<NameRecord> sample_records() {
  NameRecord ann = record("p", "Lee", "Ann", "F", "2");
  ann.phone = "(555) 014-2231";
  ann.address_lines = {"12 Orchard Lane", "Millbrook, VT 05701", ""};
  ann.text_lines[0] = "Likes lilacs";
  NameRecord bakery = record("b", "Corner Bakery", "Corner Bakery Ltd", "W", "1");
  bakery.phone = "555-0199";
  // One line is assigned by index here, so NameRecord must start with its line slots already
  // present.
  bakery.address_lines[0] = "2 Market Square";
  NameRecord codes = record("n", "Compressed", "", "", "");
  codes.text_lines[0] = "27 15";
  codes.text_lines[1] = "1000 0 x 18";
  // The 27 blanks put the 6 in column 28 and the 5 in column 29.
  codes.text_lines[2] = std::string(27, ' ') + "65";
  NameRecord bob = record("p", "Moe", "Bob", "FR", "");
  bob.address_lines[0] = "9 Elm Row";
  return {ann, bakery, codes, bob};
}

void install_sample_names_file(const std::string& directory) {
  install_names_file(directory, sample_records());
}

}  // namespace cardoro::testing
