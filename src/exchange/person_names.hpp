// A person's first and last names, as a person would expect them from what another address book
// holds.
#pragma once

#include <string>
#include <string_view>

#include "exchange/contact.hpp"

namespace cardoro {

struct PersonName {
  std::string last;
  std::string first;
  bool operator==(const PersonName&) const = default;
};

// A name written in one piece: "Smith, John Paul" is last name Smith; otherwise the last word is
// the last name and the words before it the first name, a closing "Jr.", "III", "PhD" and the
// like staying with the last name ("John Smith Jr." is Smith Jr.). Blanks between words become
// one blank.
PersonName split_full_name(std::string_view full_name);

// The structured name when it has a last name; else the full name split; else the first names
// split (a card holding only N:;Madonna;;; is last name Madonna).
PersonName person_name(const Contact& contact);

}  // namespace cardoro
