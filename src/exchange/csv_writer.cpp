#include "exchange/csv_writer.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "exchange/address_lines.hpp"
#include "exchange/comment_lines.hpp"
#include "exchange/text_lines.hpp"

namespace cardoro {

namespace {

// The order must be that of kColumnNames, as a number here stands for both the name and the field.
// The work address block repeats the layout of the home block, because row() finds the work
// columns by distances within the home one: kHomeCity is 2 after kHomeAddress, as kWorkCity is 2
// after kWorkAddress.
enum Column {
  kFirstName,
  kLastName,
  kDisplayName,
  kOrganization,
  kOrganizationName,
  kHomePhone,
  kWorkPhone,
  kPhoneLabel,
  kPhoneValue,
  kHomeAddress,
  kHomeAddress2,
  kHomeCity,
  kHomeState,
  kHomePostalCode,
  kWorkAddress,
  kWorkAddress2,
  kWorkCity,
  kWorkState,
  kWorkPostalCode,
  kAddressLabel,
  kAddressFormatted,
  kNotes,
  kLabels,
  kCardoroType,
  kCardoroKey,
  kCardoroResort,
  kCardoroAdded,
  kCardoroChanged,
  kUid,
  kColumnCount
};

constexpr std::string_view kLineEnd = "\r\n";
// Google's separator of several values in one field.
constexpr std::string_view kLabelSeparator = " ::: ";

// One name for each Column. With one too few the array would still compile and end in an empty
// name.
constexpr std::array<std::string_view, kColumnCount> kColumnNames = {
    "First Name",
    "Last Name",
    "Display Name",
    "Organization",
    "Organization Name",
    "Home Phone",
    "Work Phone",
    "Phone 1 - Label",
    "Phone 1 - Value",
    "Home Address",
    "Home Address 2",
    "Home City",
    "Home State",
    "Home Postal Code",
    "Work Address",
    "Work Address 2",
    "Work City",
    "Work State",
    "Work Postal Code",
    "Address 1 - Label",
    "Address 1 - Formatted",
    "Notes",
    "Labels",
    "Cardoro Type",
    "Cardoro Key",
    "Cardoro Re-sort",
    "Cardoro Added",
    "Cardoro Changed",
    "UID",
};

// The field as it is, or quoted where it holds a comma, a quote or a line end.
void append_quoted(std::string& out, std::string_view field) {
  const auto needs_quotes = [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; };
  if (std::none_of(field.begin(), field.end(), needs_quotes)) {
    out += field;
    return;
  }
  out += '"';
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

template <typename Fields>
void add_row(std::string& out, const Fields& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    append_quoted(out, fields[i]);
  }
  out += kLineEnd;
}

// Kinds other than business and notecard, groups among them, are written as personal.
std::string_view type_text(ContactKind kind) {
  switch (kind) {
    case ContactKind::Business:
      return "business";
    case ContactKind::Notecard:
      return "notecard";
    default:
      return "personal";
  }
}

// The columns of what a record keeps in labelled comment lines, in Google's names; as many
// numbered ones as the contact with the most needs, none where no contact has any.
// The index of the first phone that goes in Google's numbered columns after the record's own:
// a first phone of a kind such as mobile is not the record's own, and keeps its label.
std::size_t first_further_phone(const Contact& c) {
  // A phone without a label is judged by an empty one. The result is 1 only when there is a phone,
  // so taking it from phones.size() cannot go below zero.
  return !c.phones.empty() && is_own_phone_label(c.phone_labels.empty() ? "" : c.phone_labels[0])
             ? 1
             : 0;
}

// The counts are the largest in the whole list, so that every row gets the same number of fields.
// names() and add_fields() must go through the members in the same order, and a new member needs a
// step in both.
struct ExtraColumns {
  std::size_t emails = 0, phones = 0, web_addresses = 0;
  bool birthday = false, title = false, nickname = false;

  explicit ExtraColumns(const std::vector<Contact>& contacts) {
    for (const Contact& c : contacts) {
      emails = std::max(emails, c.emails.size());
      phones = std::max(phones, c.phones.size() - first_further_phone(c));
      web_addresses = std::max(web_addresses, c.web_addresses.size());
      birthday = birthday || !c.birthday.empty();
      title = title || !c.titles.empty();
      nickname = nickname || !c.nicknames.empty();
    }
  }

  std::vector<std::string> names() const {
    std::vector<std::string> names;
    for (std::size_t i = 1; i <= emails; ++i)
      names.push_back("E-mail " + std::to_string(i) + " - Value");
    for (std::size_t i = 2; i <= phones + 1; ++i) {
      names.push_back("Phone " + std::to_string(i) + " - Label");
      names.push_back("Phone " + std::to_string(i) + " - Value");
    }
    for (std::size_t i = 1; i <= web_addresses; ++i)
      names.push_back("Website " + std::to_string(i) + " - Value");
    if (birthday) names.emplace_back("Birthday");
    if (title) names.emplace_back("Organization Title");
    if (nickname) names.emplace_back("Nickname");
    return names;
  }

  // Several titles or nicknames share one field, as Google writes several values.
  void add_fields(const Contact& c, std::vector<std::string>& fields) const {
    // Past a contact's last item this gives an empty field, which keeps the later columns in
    // place.
    const auto item = [](const std::vector<std::string>& items, std::size_t i) {
      return i < items.size() ? items[i] : std::string();
    };
    for (std::size_t i = 0; i < emails; ++i) fields.push_back(item(c.emails, i));
    // A contact with one phone that is not its own starts at 0, so that phone goes under Phone 2
    // and Phone 1 stays empty. Where the first phone is its own, the start is 1 and the second
    // phone goes there.
    const std::size_t first = first_further_phone(c);
    for (std::size_t i = first; i < first + phones; ++i) {
      fields.push_back(item(c.phone_labels, i));
      fields.push_back(item(c.phones, i));
    }
    for (std::size_t i = 0; i < web_addresses; ++i) fields.push_back(item(c.web_addresses, i));
    if (birthday) fields.push_back(c.birthday);
    if (title) fields.push_back(joined(c.titles, kLabelSeparator));
    if (nickname) fields.push_back(joined(c.nicknames, kLabelSeparator));
  }
};

std::vector<std::string> row(const Contact& contact) {
  std::vector<std::string> fields(kColumnCount);
  const bool business = contact.kind == ContactKind::Business;
  fields[kFirstName] = contact.given_name;
  fields[kLastName] = contact.family_name;
  fields[kDisplayName] = contact.full_name;
  fields[kOrganization] = fields[kOrganizationName] = contact.organization;
  if (first_further_phone(contact) == 1) {
    fields[business ? kWorkPhone : kHomePhone] = contact.phones[0];
    fields[kPhoneLabel] = business ? "Work" : "Home";
    fields[kPhoneValue] = contact.phones[0];
  }
  if (!contact.addresses.empty()) {
    const std::vector<std::string>& lines = contact.addresses[0];
    const std::size_t first = business ? kWorkAddress : kHomeAddress;
    // A town line of a common form goes into the town, state and code; any other stays whole in
    // the town column, after two street lines.
    const AddressParts parts = split_address(lines);
    // Fewer street lines than lines means that a town line was split off. Three street lines and a
    // town line fail the test, as there are only two street columns: the first three lines then go
    // in as they stand, and the fourth is found only in the formatted address.
    if (parts.street_lines.size() < lines.size() && parts.street_lines.size() <= 2) {
      for (std::size_t i = 0; i < parts.street_lines.size(); ++i)
        fields[first + i] = parts.street_lines[i];
      fields[first + kHomeCity - kHomeAddress] = parts.locality;
      fields[first + kHomeState - kHomeAddress] = parts.region;
      fields[first + kHomePostalCode - kHomeAddress] = parts.code;
    } else {
      for (std::size_t i = 0; i < lines.size() && i < 3; ++i) fields[first + i] = lines[i];
    }
    fields[kAddressLabel] = business ? "Work" : "Home";
    fields[kAddressFormatted] = joined(lines, kLineEnd);
  }
  fields[kNotes] = joined(contact.note_lines, kLineEnd);
  fields[kLabels] = joined(contact.categories, kLabelSeparator);
  fields[kCardoroType] = type_text(contact.kind);
  fields[kCardoroKey] = contact.key;
  fields[kCardoroResort] = contact.resort;
  fields[kCardoroAdded] = contact.added;
  fields[kCardoroChanged] = contact.changed;
  fields[kUid] = contact.uid;
  return fields;
}

}  // namespace

std::string write_csv(const std::vector<Contact>& contacts) {
  const ExtraColumns extra(contacts);
  std::vector<std::string> header(kColumnNames.begin(), kColumnNames.end());
  for (std::string& name : extra.names()) header.push_back(std::move(name));
  std::string out;
  // About what a row of a full record takes, so that the file is not copied as it grows.
  out.reserve((contacts.size() + 1) * 256);
  add_row(out, header);
  for (const Contact& contact : contacts) {
    std::vector<std::string> fields = row(contact);
    extra.add_fields(contact, fields);
    add_row(out, fields);
  }
  return out;
}

}  // namespace cardoro
