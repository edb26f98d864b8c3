// A contact as other address books hold it: the common ground between the names file and the
// vCard and CSV formats. Texts are UTF-8; nothing here is fitted to the names file's fields yet.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace cardoro {

enum class ContactKind {
  Unknown,  // the file does not say; the names decide
  Person,
  Business,
  Notecard,
  Group,  // a list of other contacts, not a person or a firm
};

struct Contact {
  std::size_t line = 0;  // where its card or row begins in the file it was read from
  ContactKind kind = ContactKind::Unknown;
  std::string full_name{};    // how the contact is shown: "John Paul Smith", "Acme Ltd"
  std::string family_name{};  // a person's last name
  std::string given_name{};   // a person's first names
  std::string organization{};
  std::string key{};                  // the key of a business or notecard when the file carries it
  std::vector<std::string> phones{};  // the preferred one first
  // The label of each phone, at the phone's index ("mobile", "fax": see comment_lines.hpp); empty,
  // or shorter than `phones`, where the file says nothing of a phone's kind.
  std::vector<std::string> phone_labels{};
  std::vector<std::vector<std::string>> addresses{};  // each as its lines; the preferred one first
  std::vector<std::string> note_lines{};
  std::vector<std::string> categories{};  // category descriptions or codes
  std::vector<std::string> emails{}, web_addresses{}, titles{}, nicknames{};  // preferred first
  std::string birthday{};  // "YYYY-MM-DD", or "--MM-DD" without the year; as written otherwise
  std::string resort{};
  std::string added{}, changed{};  // "YYYY-MM-DD", or empty when unknown or never changed
  std::string uid{};               // as the file gives it, or empty
  // What the file gives with a value that no field above takes, each time it comes, named for the
  // summary: "photo", "ANNIVERSARY", "name prefix", "column \"Spouse\"". Never the value itself.
  std::vector<std::string> unplaced{};
};

// Where and why a file was refused.
struct ParseError {
  std::size_t line = 0;
  std::string message;
};

// A reader's result: every contact of the file, or the first fault and no contacts.
struct ParsedContacts {
  std::vector<Contact> contacts;
  std::optional<ParseError> error;
};

}  // namespace cardoro
