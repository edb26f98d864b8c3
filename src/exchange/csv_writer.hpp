// Writing contacts as a CSV file (RFC 4180) with a header row whose column names Google Contacts
// and Thunderbird both import by name.
#pragma once

#include <string>
#include <vector>

#include "exchange/contact.hpp"

namespace cardoro {

// The header row, then one row per contact: CR LF line ends, a field quoted when it holds a
// comma, a quote or a line end, quotes inside doubled. The names, the phone and the address go
// both into Thunderbird's columns (Home for a person, Work for a business) and into Google's;
// the categories into Google's Labels; type, key, re-sort text and dates into Cardoro's own
// columns, which the others pass over.
std::string write_csv(const std::vector<Contact>& contacts);

}  // namespace cardoro
