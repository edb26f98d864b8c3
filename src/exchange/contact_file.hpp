// A contact file of either kind, told apart by its first line.
#pragma once

#include <string_view>

#include "exchange/contact.hpp"

namespace cardoro {

// A file whose first line (after blanks and a byte order mark) is BEGIN:VCARD is read as vCard,
// any other as CSV with a header row.
ParsedContacts parse_contact_file(std::string_view bytes);

}  // namespace cardoro
