// A record changed here goes out as the card the other side last had, with only what the record
// holds and changed made new: that card is the person's fuller copy (more phones and addresses
// than a record has room for, a photo, names in the letters they were written in).
#pragma once

#include <string>
#include <string_view>

#include "exchange/names_file_changes.hpp"
#include "state/state.hpp"

namespace cardoro {

// `last_card` with the properties of the record that differ from what the record took from it
// replaced: the name (FN, N, ORG, X-CARDORO-KEY, KIND), each phone, e-mail address, web address
// and title the record held, the birthday, the nicknames, the address it took, the note, the
// categories and the re-sort text. A property the record holds as it took it (a name it could
// only hold transliterated, a phone it holds cut) keeps its line byte for byte, and so does
// everything the record never held, groups and folding included; REV is brought up to date when
// anything changed. Lines are written in the card's own version: in a 2.1 card a value beyond
// ASCII or with line breaks is quoted-printable UTF-8, and a card's KIND is
// X-ADDRESSBOOKSERVER-KIND before 4.0. `last_card` that is not one readable card is replaced by
// `record_card` whole.
std::string merged_card(std::string_view last_card, std::string_view record_card,
                        const LiveRecord& live, const CategoryTable& categories);

}  // namespace cardoro
