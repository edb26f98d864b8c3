// Reading CSV files with a header row (RFC 4180, as spreadsheets and address books write them)
// into contacts.
#pragma once

#include <string_view>

#include "exchange/contact.hpp"

namespace cardoro {

// One contact per row after the header, or the first fault with its line: a quote that is not
// closed, text after a closing quote, a row with more fields than the header (empty ones past its
// end are passed over), a header without
// any column of names, no rows, bytes that are not UTF-8 text, a row longer than any address book
// writes. Columns are known by the names that Google Contacts, Thunderbird and Outlook give them
// (Outlook's in English, German, French, Spanish, Italian, Dutch and Portuguese too), in any order
// and any letter case; others are passed over. Fields are separated by commas, or by
// semicolons or tabs where the header row has more of those. Empty rows are passed over.
ParsedContacts parse_csv(std::string_view bytes);

}  // namespace cardoro
