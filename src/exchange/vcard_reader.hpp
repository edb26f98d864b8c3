// Reading vCard 2.1, 3.0 and 4.0 files (RFC 2426, RFC 6350) into contacts.
#pragma once

#include <string_view>

#include "exchange/contact.hpp"

namespace cardoro {

// Every card of the file, or the first fault with its line: a card without END:VCARD, a line
// without a colon, a property outside a card, a version other than 2.1, 3.0 or 4.0, bytes that are
// not UTF-8 text, a line longer than any address book writes. Line ends may be CR LF, LF or CR;
// folded lines are joined. Properties the names file has no place for are passed over.
ParsedContacts parse_vcard(std::string_view bytes);

}  // namespace cardoro
