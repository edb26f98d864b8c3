/*
 * Reads contacts from the CSV exports of several address books. The delimiter is guessed from the
 * header line, a scanner then cuts the bytes into rows, and the header row is turned once into a
 * list of column roles. Each later row is matched to that list by field index and gathered into
 * one contact. The scanner carries its position and line count from row to row, so the header has
 * to be read before the contacts and through the same scanner. The first fault ends the reading
 * and discards the contacts gathered so far.
 */
#include "exchange/csv_reader.hpp"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "exchange/address_lines.hpp"
#include "exchange/comment_lines.hpp"
#include "exchange/outlook_column_names.hpp"
#include "exchange/text_input.hpp"
#include "exchange/text_lines.hpp"
#include "text/letter_case.hpp"

namespace cardoro {

namespace {

struct Row {
  // Where the row begins; a quoted field may carry the row over further lines.
  std::size_t line = 0;
  std::vector<std::string> fields;
};

bool is_line_end(char c) {
  return c == '\r' || c == '\n';
}

// Rows of fields, quoted fields holding delimiters, quotes and line ends; a line end inside a
// quoted field becomes LF.
class RowScanner {
 public:
  RowScanner(std::string_view bytes, char delimiter) : bytes_(bytes), delimiter_(delimiter) {}

  // `next` returns false at the end and at a fault alike, so a caller has to look here once its
  // loop is over.
  std::optional<ParseError> error;

  // The next row, or false at the end of the file or at a fault.
  bool next(Row& row) {
    if (pos_ >= bytes_.size()) return false;
    row.line = row_line_ = line_;
    row.fields.clear();
    start_ = pos_;
    // A delimiter is always followed by another field, even at the end of the file: "a,b," gives
    // three fields, the last one empty. A blank line gives a row of one empty field.
    for (;;) {
      std::string field;
      // Only a quote that is the field's very first byte opens a quoted field; further in, it is
      // an ordinary character.
      if (!(at('"') ? quoted_field(field) : plain_field(field))) return false;
      row.fields.push_back(std::move(field));
      if (pos_ >= bytes_.size()) return true;
      if (bytes_[pos_] == delimiter_) {
        ++pos_;
        continue;
      }
      // Both field readers stop only at a delimiter, a line end or the end of the file, so a line
      // end is what remains here.
      skip_line_end();
      return true;
    }
  }

 private:
  bool at(char c) const { return pos_ < bytes_.size() && bytes_[pos_] == c; }

  // Measures from the start of the row, not of the current line. A quote left open thus meets this
  // limit or the end of the file, whichever comes first, rather than gathering a field without
  // bound.
  bool within_length() {
    if (pos_ - start_ <= max_line_octets) return true;
    error = line_too_long(row_line_);
    return false;
  }

  // CR LF, a lone CR and a lone LF each count as one line. Call it only at a line end, since the
  // count goes up in any case.
  void skip_line_end() {
    if (at('\r')) ++pos_;
    if (at('\n')) ++pos_;
    ++line_;
  }

  // Leaves the delimiter or line end unread, as `next` decides by it whether the row goes on.
  bool plain_field(std::string& field) {
    while (pos_ < bytes_.size() && bytes_[pos_] != delimiter_ && !is_line_end(bytes_[pos_])) {
      field += bytes_[pos_++];
      if (!within_length()) return false;
    }
    return true;
  }

  bool quoted_field(std::string& field) {
    // Kept for the messages below, because `line_` moves on with each line end inside the field.
    const std::size_t opened_at = line_;
    ++pos_;
    for (;;) {
      if (pos_ >= bytes_.size()) {
        error = ParseError{opened_at, "a quote that is not closed"};
        return false;
      }
      if (!within_length()) return false;
      const char c = bytes_[pos_];
      if (c == '"') {
        // A quote is judged by the byte after it: a second quote makes the pair one literal quote,
        // anything else closes the field. So "a ""b""" in its quotes reads as a "b".
        ++pos_;
        if (!at('"')) break;
        field += '"';
        ++pos_;
      } else if (is_line_end(c)) {
        field += '\n';
        skip_line_end();
      } else {
        field += c;
        ++pos_;
      }
    }
    while (at(' ')) ++pos_;
    // Blanks after the closing quote have been passed over; now only a delimiter, a line end or
    // the end of the file may follow.
    if (pos_ < bytes_.size() && bytes_[pos_] != delimiter_ && !is_line_end(bytes_[pos_])) {
      // A quote left open further up takes the lines below into its field until the next quote;
      // the fault is where that field began.
      error = line_ == opened_at
                  ? ParseError{line_, "text after a closing quote"}
                  : ParseError{opened_at, "a quoted field begun here runs on to line " +
                                              std::to_string(line_) +
                                              ", where text follows its closing quote"};
      return false;
    }
    return true;
  }

  // A view, so the bytes have to outlive the scanner.
  std::string_view bytes_;
  char delimiter_;
  // `pos_` is the next byte to read, `start_` the first byte of the current row.
  std::size_t pos_ = 0, start_ = 0;
  // Lines count from 1: `line_` is the one at `pos_`, `row_line_` the one the current row began
  // on.
  std::size_t line_ = 1, row_line_ = 1;
};

// The most frequent of comma, semicolon and tab outside quotes on the header line; comma on a tie.
char delimiter_of(std::string_view bytes) {
  std::map<char, int> counts = {{',', 0}, {';', 0}, {'\t', 0}};
  // A doubled quote flips this twice and so changes nothing, and a line end inside quotes does not
  // end the header.
  bool in_quotes = false;
  for (char c : bytes) {
    if (c == '"') in_quotes = !in_quotes;
    if (!in_quotes && is_line_end(c)) break;
    // The check comes first because the index operator would add an entry for every other
    // character.
    if (!in_quotes && counts.contains(c)) ++counts[c];
  }
  // A candidate has to be strictly more frequent to win: "Name;Phone, home;Email" has two
  // semicolons against one comma and is split at semicolons.
  char best = ',';
  for (char c : {';', '\t'})
    if (counts[c] > counts[best]) best = c;
  return best;
}

// What `contact_of` does with a column's fields. `None` and `Passed` both leave the value out of
// the contact, but only `None` has the column named in `unplaced`.
enum class Role {
  None,
  First,
  Middle,
  Last,
  Suffix,
  Display,
  Organization,
  // Phones of this role go ahead of all others, wherever the column stands in the header.
  PrimaryPhone,
  Phone,
  AddressPart,
  Notes,
  Labels,
  Categories,
  Type,
  Key,
  Resort,
  Email,
  Web,
  Birthday,
  BirthYear,
  BirthMonth,
  BirthDay,
  Title,
  Nickname,
  PhoneLabel,  // Google's "Phone 2 - Label", the kind of the phone in "Phone 2 - Value"
  Uid,
  // Of no use to a record, and no loss without one: the kind of an e-mail or web address beside
  // it, and Cardoro's own dates, which an import stamps anew.
  Passed,
};

enum class Part {
  Formatted,
  Street,
  Street2,
  Street3,
  PoBox,
  Extended,
  Locality,
  Region,
  Code,
  Country
};

// Worked out once per header column and then used for each row. `role_of` leaves `address_index`
// at 0; `header_of` sets it, since it takes the whole header to number the addresses.
struct ColumnRole {
  Role role = Role::None;
  std::string address;  // which address a part belongs to: "home", "address 1", ...
  Part part = Part::Street;
  std::size_t address_index = 0;  // of that address among the header's, in the order of the header
  std::string phone_label{};      // the kind of phone a column holds ("mobile"), when it says
  std::string phone_number{};     // Google's number of a phone's Value and Label columns
  bool day_first = false;  // its dates are day, month, year, as Outlook writes outside the US
};

// Keys have to be in lower case, the form `role_of` looks them up in. A phone column needs no kind
// here, as `phone_label_of` finds it in the column's name.
const std::map<std::string, Role, std::less<>>& named_roles() {
  static const std::map<std::string, Role, std::less<>> roles = {
      {"first name", Role::First},
      {"given name", Role::First},
      {"middle name", Role::Middle},
      {"additional name", Role::Middle},
      {"last name", Role::Last},
      {"family name", Role::Last},
      {"surname", Role::Last},
      {"suffix", Role::Suffix},
      {"name suffix", Role::Suffix},
      {"display name", Role::Display},
      {"name", Role::Display},
      {"full name", Role::Display},
      {"organization", Role::Organization},
      {"organization name", Role::Organization},
      {"organization 1 - name", Role::Organization},
      {"company", Role::Organization},
      {"primary phone", Role::PrimaryPhone},
      {"phone", Role::Phone},
      {"telephone", Role::Phone},
      {"home phone", Role::Phone},
      {"home phone 2", Role::Phone},
      {"work phone", Role::Phone},
      {"business phone", Role::Phone},
      {"business phone 2", Role::Phone},
      {"company main phone", Role::Phone},
      {"mobile number", Role::Phone},
      {"mobile phone", Role::Phone},
      {"cell phone", Role::Phone},
      {"other phone", Role::Phone},
      {"assistant's phone", Role::Phone},
      {"business fax", Role::Phone},
      {"home fax", Role::Phone},
      {"other fax", Role::Phone},
      {"fax number", Role::Phone},
      {"callback", Role::Phone},
      {"car phone", Role::Phone},
      {"isdn", Role::Phone},
      {"pager", Role::Phone},
      {"pager number", Role::Phone},
      {"radio phone", Role::Phone},
      {"tty/tdd phone", Role::Phone},
      {"telex", Role::Phone},
      {"e-mail address", Role::Email},
      {"e-mail 2 address", Role::Email},
      {"e-mail 3 address", Role::Email},
      {"email", Role::Email},
      {"email address", Role::Email},
      {"primary email", Role::Email},
      {"secondary email", Role::Email},
      {"web page", Role::Web},
      {"web page 1", Role::Web},
      {"web page 2", Role::Web},
      {"website", Role::Web},
      {"birthday", Role::Birthday},
      {"birth year", Role::BirthYear},
      {"birth month", Role::BirthMonth},
      {"birth day", Role::BirthDay},
      {"job title", Role::Title},
      {"organization title", Role::Title},
      {"organization 1 - title", Role::Title},
      {"nickname", Role::Nickname},
      {"notes", Role::Notes},
      {"note", Role::Notes},
      {"labels", Role::Labels},
      {"group membership", Role::Labels},
      {"categories", Role::Categories},
      {"cardoro type", Role::Type},
      {"cardoro key", Role::Key},
      {"cardoro re-sort", Role::Resort},
      {"uid", Role::Uid},
      {"cardoro added", Role::Passed},
      {"cardoro changed", Role::Passed},
      {"e-mail type", Role::Passed},
      {"e-mail 2 type", Role::Passed},
      {"e-mail 3 type", Role::Passed},
      {"e-mail display name", Role::Passed},
      {"e-mail 2 display name", Role::Passed},
      {"e-mail 3 display name", Role::Passed},
  };
  return roles;
}

// Google's "Address 1 - City" and the "Home City", "Work Address 2", "Business Street" of
// Thunderbird and Outlook.
std::optional<ColumnRole> address_role(const std::string& name) {
  // The transparent comparison (std::less<>) lets both tables be searched with a view of the
  // name's tail, without a copy.
  static const std::map<std::string, Part, std::less<>> google_parts = {
      {"formatted", Part::Formatted},       {"street", Part::Street},   {"po box", Part::PoBox},
      {"extended address", Part::Extended}, {"city", Part::Locality},   {"region", Part::Region},
      {"postal code", Part::Code},          {"country", Part::Country},
  };
  static const std::map<std::string, Part, std::less<>> place_parts = {
      {"address", Part::Street},         {"street", Part::Street},    {"address 2", Part::Street2},
      {"street 2", Part::Street2},       {"street 3", Part::Street3}, {"po box", Part::PoBox},
      {"address po box", Part::PoBox},   {"city", Part::Locality},    {"state", Part::Region},
      {"zipcode", Part::Code},           {"postal code", Part::Code}, {"country", Part::Country},
      {"country/region", Part::Country},
  };
  // "address 1 - city" becomes the locality of the address "address 1". The text before the dash
  // only has to be the same for all columns of one address.
  if (name.starts_with("address ")) {
    const std::size_t dash = name.find(" - ");
    if (dash == std::string::npos) return std::nullopt;
    const auto part = google_parts.find(std::string_view(name).substr(dash + 3));
    if (part == google_parts.end()) return std::nullopt;
    return ColumnRole{
        .role = Role::AddressPart, .address = name.substr(0, dash), .part = part->second};
  }
  // "home address 2" loses "home " and is looked up as "address 2", the second street line. The
  // place keeps its trailing blank, which does no harm in a text used only to tell addresses
  // apart.
  for (const char* place : {"home ", "work ", "business ", "other "}) {
    if (!name.starts_with(place)) continue;
    const auto part = place_parts.find(std::string_view(name).substr(std::strlen(place)));
    if (part == place_parts.end()) return std::nullopt;
    return ColumnRole{
        .role = Role::AddressPart, .address = std::string(place), .part = part->second};
  }
  return std::nullopt;
}

// Tries the exact names first, then the numbered patterns, and address parts last. A later step
// acts only on what the earlier ones left open, so their order decides what a name matching
// several of them becomes.
ColumnRole role_of(std::string_view header_field) {
  // Outlook names its columns in the language it is installed in; they are read as its English
  // ones.
  const std::optional<std::string> english = english_column_name(trim_blanks(header_field));
  const std::string name = english.value_or(ascii_lower(trim_blanks(header_field)));
  ColumnRole column;
  // A translated name marks an Outlook in another language, whose dates are then read day first.
  column.day_first = english.has_value();
  if (const auto it = named_roles().find(name); it != named_roles().end()) column.role = it->second;
  // Google numbers its phones, e-mail addresses and web addresses: "Phone 1 - Value",
  // "E-mail 2 - Value", "Website 1 - Value".
  const auto numbered = [&](std::string_view prefix, std::string_view suffix) {
    // The length check keeps prefix and suffix from sharing a blank: "phone - value" starts with
    // "phone " and ends with " - value", but its 13 characters are fewer than the 14 both need.
    if (!name.starts_with(prefix) || !name.ends_with(suffix) ||
        name.size() < prefix.size() + suffix.size())
      return false;
    // "phone 2 - value" leaves "2", which ties the column to "phone 2 - label". It is set for
    // e-mail and web columns too, where nothing reads it.
    column.phone_number = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    return true;
  };
  // These come before the general " - type" and " - label" rule, which would otherwise pass over
  // the kinds of phones.
  if (numbered("phone ", " - value")) column.role = Role::Phone;
  if (numbered("phone ", " - label") || numbered("phone ", " - type"))
    column.role = Role::PhoneLabel;
  if (numbered("e-mail ", " - value")) column.role = Role::Email;
  if (numbered("website ", " - value")) column.role = Role::Web;
  // Google's kind of any other numbered value: "E-mail 1 - Type", "Address 1 - Label".
  if (column.role == Role::None && (name.ends_with(" - type") || name.ends_with(" - label")))
    column.role = Role::Passed;
  // A numbered phone takes its kind from its Label column, row by row. Any other has it fixed by
  // its name: "business fax" gives "fax", plain "phone" gives none.
  if (column.role == Role::Phone && column.phone_number.empty())
    column.phone_label = phone_label_of({name});
  if (column.role != Role::None) return column;
  if (const auto address = address_role(name)) return *address;
  return column;
}

// Outlook's "0/0/00", or "0.0.00" in Europe's order, for a date it does not have.
bool is_no_date(std::string_view field) {
  field = trim_blanks(field);
  return field == "0/0/00" || field == "0.0.00";
}

// A date written day first ("3.4.1970", "03/04/1970", "3-4-1970") as "1970-04-03"; empty for any
// other form.
std::string day_first_date(std::string_view field) {
  field = trim_blanks(field);
  // First and last separator bound the month. A third one would fall inside it and fail the digit
  // check.
  const std::size_t first = field.find_first_of("./-"), last = field.find_last_of("./-");
  if (first == std::string_view::npos || first == last) return {};
  const std::string_view day = field.substr(0, first),
                         month = field.substr(first + 1, last - first - 1),
                         year = field.substr(last + 1);
  const auto digits = [](std::string_view part, std::size_t most) {
    return !part.empty() && part.size() <= most &&
           part.find_first_not_of("0123456789") == std::string_view::npos;
  };
  // A date written year first, "1970-04-03", fails here on its four-digit "day"; the caller then
  // tries `birthday_of` on it.
  if (!digits(day, 2) || !digits(month, 2) || year.size() != 4 || !digits(year, 4)) return {};
  // In Outlook's own order, which the birthday reader knows.
  return birthday_of(std::string(month) + "/" + std::string(day) + "/" + std::string(year));
}

// `parse_csv` asks for at least one such column, so that a file without names is refused at its
// header. A middle name or suffix alone is not enough.
bool names_a_contact(Role role) {
  return role == Role::First || role == Role::Last || role == Role::Display ||
         role == Role::Organization || role == Role::Key;
}

// A field that holds several values: Google's " ::: ", Outlook's ";".
std::vector<std::string> items_of(std::string_view field, std::string_view separator) {
  // Blanks around an item are trimmed and empty items dropped, so the separator is passed without
  // its blanks: "a ::: b" cut at ":::" gives "a" and "b". It must not be empty, or the search
  // would never move on.
  std::vector<std::string> items;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = field.find(separator, start);
    const std::string_view item =
        trim_blanks(field.substr(start, end == std::string_view::npos ? end : end - start));
    if (!item.empty()) items.emplace_back(item);
    if (end == std::string_view::npos) break;
    start = end + separator.size();
  }
  return items;
}

// Lets several columns of one role add up, with no stray blank for an empty one.
void append_word(std::string& text, std::string_view word) {
  if (word.empty()) return;
  if (!text.empty()) text += ' ';
  text += word;
}

ContactKind kind_named(std::string_view text) {
  const std::string kind = ascii_lower(trim_blanks(text));
  if (kind == "personal") return ContactKind::Person;
  if (kind == "business") return ContactKind::Business;
  if (kind == "notecard") return ContactKind::Notecard;
  return ContactKind::Unknown;
}

// Makes the key by which addresses are compared; the address itself keeps its blank lines.
std::vector<std::string> non_empty_lines(const std::vector<std::string>& lines) {
  std::vector<std::string> kept;
  for (const std::string& line : lines)
    if (!trim_blanks(line).empty()) kept.push_back(line);
  return kept;
}

// One address of a row, gathered from its columns in whatever order they come. The second and
// third street lines wait apart, because setting the street replaces all of `street_lines`.
struct AddressColumns {
  std::string formatted;
  AddressParts parts;
  std::string street2, street3;

  // A formatted text wins over the parts. Call it once only: it adds the further street lines to
  // `parts`, and a second call would add them again.
  std::vector<std::string> lines() {
    if (!trim_blanks(formatted).empty()) return split_text_lines(formatted);
    for (const std::string* more : {&street2, &street3})
      if (!trim_blanks(*more).empty()) parts.street_lines.push_back(*more);
    return compose_address(parts);
  }
};

// A later column for the same part replaces an earlier one. `contact_of` passes no blank fields,
// so an empty column never wipes out a filled one.
void put_address_part(AddressColumns& address, Part part, const std::string& field) {
  switch (part) {
    case Part::Formatted:
      address.formatted = field;
      break;
    case Part::Street:
      address.parts.street_lines = split_text_lines(field);
      break;
    case Part::Street2:
      address.street2 = field;
      break;
    case Part::Street3:
      address.street3 = field;
      break;
    case Part::PoBox:
      address.parts.po_box = field;
      break;
    case Part::Extended:
      address.parts.extended = field;
      break;
    case Part::Locality:
      address.parts.locality = field;
      break;
    case Part::Region:
      address.parts.region = field;
      break;
    case Part::Code:
      address.parts.code = field;
      break;
    case Part::Country:
      address.parts.country = field;
      break;
  }
}

// The header's columns, each address part numbered by the address it belongs to.
struct Header {
  std::vector<ColumnRole> roles;
  std::vector<std::string> names;  // as the header writes them, for the summary
};

// A column's name as the summary shows it: the file is outside input, so a control character
// (a terminal's escape among them, C0 or C1) is shown as "?" and a long name is cut, at a whole
// character.
std::string shown_column_name(std::string_view name) {
  constexpr std::size_t kShown = 40;
  std::string shown;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    const bool starts_character = (c & 0xC0) != 0x80;
    // The limit counts bytes but is tested only where a character starts, so the last one shown
    // may run a little past it.
    if (starts_character && shown.size() >= kShown) return shown + "...";
    // C1 controls are U+0080 to U+009F, in UTF-8 the byte C2 and then 80 to 9F. Both bytes are
    // taken together and shown as one "?".
    const bool c1_control =
        c == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) < 0xA0;
    if (c1_control) ++i;
    shown += c < 0x20 || c == 0x7F || c1_control ? '?' : name[i];
  }
  return shown;
}

Header header_of(const Row& row) {
  Header header;
  std::map<std::string, std::size_t, std::less<>> addresses;
  for (const std::string& name : row.fields) {
    ColumnRole column = role_of(name);
    if (column.role == Role::AddressPart) {
      // An address already known keeps its number and a new one gets the next: "Home City", "Work
      // City", "Home State" are numbered 0, 1, 0.
      const auto [it, added] = addresses.emplace(column.address, addresses.size());
      column.address_index = it->second;
    }
    header.roles.push_back(std::move(column));
    header.names.push_back(shown_column_name(trim_blanks(name)));
  }
  return header;
}

// Takes the kinds of numbered phones first, then sorts each field by its column's role, and last
// puts together what depends on several columns. Values whose order matters are held in locals
// until then, so the order of the columns does not decide it.
Contact contact_of(const Row& row, const Header& header) {
  const std::vector<ColumnRole>& roles = header.roles;
  Contact contact;
  contact.line = row.line;
  std::string middle, suffix;
  std::vector<std::string> primary_phones, phones, labels;
  std::string birth_year, birth_month, birth_day;
  // The kind of each of Google's numbered phones, from its Label column.
  std::map<std::string, std::string> numbered_labels;
  // A pass of its own, since a Label column may stand after the Value column it belongs to. A row
  // may have fewer fields than the header, hence both bounds.
  for (std::size_t i = 0; i < row.fields.size() && i < roles.size(); ++i)
    if (roles[i].role == Role::PhoneLabel)
      numbered_labels[roles[i].phone_number] = phone_label_of({row.fields[i]});
  // Only the addresses this row has a part of: a header may name thousands.
  std::map<std::size_t, AddressColumns> addresses;
  for (std::size_t i = 0; i < row.fields.size() && i < roles.size(); ++i) {
    const std::string& field = row.fields[i];
    const ColumnRole& column = roles[i];
    switch (column.role) {
      case Role::First:
        append_word(contact.given_name, field);
        break;
      case Role::Middle:
        append_word(middle, field);
        break;
      case Role::Last:
        append_word(contact.family_name, field);
        break;
      case Role::Suffix:
        append_word(suffix, field);
        break;
      case Role::Display:
        // The first column with a value wins; later ones only fill a gap.
        if (contact.full_name.empty()) contact.full_name = field;
        break;
      case Role::Organization:
        if (contact.organization.empty()) contact.organization = field;
        break;
      case Role::PrimaryPhone:
        for (std::string& phone : items_of(field, ":::")) primary_phones.push_back(phone);
        break;
      case Role::Phone:
        for (std::string& phone : items_of(field, ":::")) {
          // `phones` and `labels` grow together, so that an index means the same phone in both. A
          // numbered phone without a Label column gets an empty label from the map.
          phones.push_back(phone);
          labels.push_back(column.phone_number.empty() ? column.phone_label
                                                       : numbered_labels[column.phone_number]);
        }
        break;
      case Role::Email:
        for (std::string& email : items_of(field, ":::")) contact.emails.push_back(email);
        break;
      case Role::Web:
        for (std::string& web : items_of(field, ":::")) contact.web_addresses.push_back(web);
        break;
      case Role::Birthday:
        if (contact.birthday.empty() && !is_no_date(field)) {
          // Read in the order of the language its column is named in: "03/04/1970" of a French
          // Outlook is the 3rd of April.
          std::string date = column.day_first ? day_first_date(field) : "";
          // Reached by columns with English names and by dates not written day first.
          if (date.empty()) date = birthday_of(field);
          // Text that is no date is kept as written, unless it holds a slash; then the birthday
          // stays empty and a later column may still set it.
          if (!date.empty() || field.find('/') == std::string::npos)
            contact.birthday = date.empty() ? std::string(trim_blanks(field)) : date;
        }
        break;
      case Role::BirthYear:
        birth_year = trim_blanks(field);
        break;
      case Role::BirthMonth:
        birth_month = trim_blanks(field);
        break;
      case Role::BirthDay:
        birth_day = trim_blanks(field);
        break;
      case Role::Title:
        for (std::string& title : items_of(field, ":::")) contact.titles.push_back(title);
        break;
      case Role::Nickname:
        for (std::string& nickname : items_of(field, ":::")) contact.nicknames.push_back(nickname);
        break;
      case Role::PhoneLabel:
      case Role::Passed:
        break;
      case Role::AddressPart:
        // A blank field must not touch the map, where the index operator would create an address
        // for this row.
        if (!trim_blanks(field).empty())
          put_address_part(addresses[column.address_index], column.part, field);
        break;
      case Role::Notes:
        for (std::string& line : split_text_lines(field)) contact.note_lines.push_back(line);
        break;
      case Role::Labels:
        for (std::string& label : items_of(field, ":::"))
          // Google's own groups ("* myContacts", "* starred") are not categories of the user's.
          if (!label.starts_with('*')) contact.categories.push_back(label);
        break;
      case Role::Categories:
        for (std::string& category : items_of(field, ";")) contact.categories.push_back(category);
        break;
      case Role::Type:
        contact.kind = kind_named(field);
        break;
      case Role::Key:
        contact.key = field;
        break;
      case Role::Resort:
        contact.resort = field;
        break;
      case Role::Uid:
        contact.uid = trim_blanks(field);
        break;
      case Role::None:
        // Only the column's name is noted, never the value; blanks and Outlook's empty dates are
        // no loss to report.
        if (!trim_blanks(field).empty() && !is_no_date(field))
          contact.unplaced.push_back("column \"" + header.names[i] + "\"");
        break;
    }
  }
  // Added after the loop so that they follow the main name in any column order: "John" and "Paul"
  // give "John Paul", "Smith" and "Jr" give "Smith Jr".
  append_word(contact.given_name, middle);
  append_word(contact.family_name, suffix);
  // Thunderbird's birthday in three columns.
  if (contact.birthday.empty() && !birth_month.empty() && !birth_day.empty()) {
    // `birthday_of` wants two digits each, so 4 becomes "04". With 1985, 4 and 12 the text is
    // "1985-04-12"; without a year the "-" in its place makes it "--04-12".
    const auto two = [](const std::string& n) { return n.size() == 1 ? "0" + n : n; };
    contact.birthday = birthday_of((birth_year.empty() ? "-" : birth_year) + "-" +
                                   two(birth_month) + "-" + two(birth_day));
  }
  // Phones are the same only when their text is. One that is also a primary phone keeps its place
  // at the front, and its second mention is dropped along with the label.
  std::set<std::string> seen_phones;
  for (std::string& phone : primary_phones) {
    if (seen_phones.insert(phone).second) {
      contact.phones.push_back(std::move(phone));
      // An empty label keeps `phone_labels` in step with `phones`.
      contact.phone_labels.emplace_back();
    }
  }
  for (std::size_t i = 0; i < phones.size(); ++i) {
    if (!seen_phones.insert(phones[i]).second) continue;
    contact.phones.push_back(std::move(phones[i]));
    contact.phone_labels.push_back(std::move(labels[i]));
  }
  // A formatted address holds the lines as they were written; it goes before the parts. The same
  // address in the columns of two address books is one address.
  std::vector<AddressColumns> in_order;
  // The map is ordered by index, so the addresses come in the order the header first names them.
  for (auto& [index, columns] : addresses) in_order.push_back(std::move(columns));
  std::stable_partition(in_order.begin(), in_order.end(), [](const AddressColumns& address) {
    return !trim_blanks(address.formatted).empty();
  });
  std::set<std::vector<std::string>> seen_addresses;
  for (AddressColumns& columns : in_order) {
    std::vector<std::string> lines = columns.lines();
    // Compared without blank lines, so two copies that differ only in those count as one. An
    // address that comes out with no lines is left out.
    if (!lines.empty() && seen_addresses.insert(non_empty_lines(lines)).second)
      contact.addresses.push_back(std::move(lines));
  }
  return contact;
}

// True as well for a row of delimiters alone and for a blank line.
bool is_empty_row(const Row& row) {
  return std::all_of(row.fields.begin(), row.fields.end(),
                     [](const std::string& field) { return trim_blanks(field).empty(); });
}

}  // namespace

ParsedContacts parse_csv(std::string_view bytes) {
  ParsedContacts result;
  // Clears the contacts with every error, so a result never holds both.
  const auto fail = [&](const ParseError& error) {
    result.contacts.clear();
    result.error = error;
    return result;
  };
  // Left in place, the mark would become part of the first column's name, which would then match
  // no role.
  bytes = without_byte_order_mark(bytes);
  if (auto error = check_text(bytes)) return fail(*error);

  RowScanner scanner(bytes, delimiter_of(bytes));
  Row header;
  // Blank rows above the header are skipped. A file of nothing else leaves a header without names
  // and is refused by the check below.
  while (scanner.next(header) && is_empty_row(header)) {
  }
  if (scanner.error) return fail(*scanner.error);
  const Header columns = header_of(header);
  const std::vector<ColumnRole>& roles = columns.roles;
  if (std::none_of(roles.begin(), roles.end(),
                   [](const ColumnRole& column) { return names_a_contact(column.role); }))
    return fail({header.line,
                 "a header row without a column of names (First Name, Last Name, Display Name, "
                 "Organization)"});

  Row row;
  std::size_t last_line = header.line;
  while (scanner.next(row)) {
    last_line = row.line;
    if (is_empty_row(row)) continue;
    // Thunderbird ends every row with a delimiter, and so with an empty field the header lacks.
    if (row.fields.size() > header.fields.size() &&
        std::all_of(row.fields.begin() + static_cast<std::ptrdiff_t>(header.fields.size()),
                    row.fields.end(),
                    [](const std::string& field) { return trim_blanks(field).empty(); }))
      row.fields.resize(header.fields.size());
    // A value beyond the header's columns has no role, so the whole file is refused. Too few
    // fields are accepted, and the missing ones count as not given.
    if (row.fields.size() > header.fields.size())
      return fail({row.line, std::to_string(row.fields.size()) + " fields in a row, but " +
                                 std::to_string(header.fields.size()) + " in the header"});
    // Tested before adding, so a file of exactly `max_contacts` is still read and only one more is
    // refused.
    if (result.contacts.size() == max_contacts) return fail(too_many_contacts(row.line));
    result.contacts.push_back(contact_of(row, columns));
  }
  // The loop ends the same way at a fault, which must not pass for the end of the file.
  if (scanner.error) return fail(*scanner.error);
  if (result.contacts.empty()) return fail({last_line + 1, "no contacts after the header row"});
  return result;
}

}  // namespace cardoro
