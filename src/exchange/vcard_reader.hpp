// Reading vCard 2.1, 3.0 and 4.0 files (RFC 2426, RFC 6350) into contacts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/contact.hpp"

namespace cardoro {

// Every card of the file, or the first fault with its line: a card without END:VCARD, a line
// without a colon, a property outside a card, a version other than 2.1, 3.0 or 4.0, bytes that are
// not UTF-8 text, a line longer than any address book writes. Line ends may be CR LF, LF or CR;
// folded lines are joined. Properties the names file has no place for are passed over.
ParsedContacts parse_vcard(std::string_view bytes);

// A content line of a card as the file holds it, for a writer that keeps the lines it does not
// change byte for byte.
struct CardLine {
  std::size_t begin = 0, end = 0;  // its bytes: folded continuations and the line end included
  std::string group;               // upper case: "ITEM1" of "item1.TEL"; empty for none
  std::string name;                // upper case, without its group
  std::string head;                // as written: the group, the name and the parameters
  std::string value;               // as written, unfolded, still escaped
};

struct CardLines {
  std::vector<CardLine> lines;  // BEGIN:VCARD to END:VCARD, both included
};

// The lines of the file's first card; none where they cannot be told apart (a line without a
// colon, a card without its end).
std::optional<CardLines> first_card_lines(std::string_view bytes);

}  // namespace cardoro
