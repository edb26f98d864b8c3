#include "exchange/vcard_writer.hpp"

#include "exchange/address_lines.hpp"
#include "exchange/comment_lines.hpp"
#include "exchange/text_lines.hpp"
#include "exchange/vcard_text.hpp"

namespace cardoro {

namespace {

constexpr std::size_t kFoldOctets = 75;
constexpr std::string_view kLineEnd = "\r\n";

bool is_continuation_byte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Octets of the piece that starts at `pos`: one UTF-8 character, or an escape and what it escapes,
// so that a fold never parts them (some readers unescape before they unfold).
std::size_t unit_length(std::string_view line, std::size_t pos) {
  std::size_t end = pos + 1;
  if (line[pos] == '\\' && end < line.size()) ++end;
  while (end < line.size() && is_continuation_byte(line[end])) ++end;
  return end - pos;
}

std::string escaped_list(const std::vector<std::string>& items) {
  std::vector<std::string> escaped;
  for (const std::string& item : items) escaped.push_back(escape_vcard_text(item));
  return joined(escaped, ",");
}

std::string basic_date(std::string_view iso_date) {
  std::string date;
  for (char c : iso_date)
    if (c != '-') date += c;
  return date;
}

// YYYYMMDD, or --MMDD without the year; a birthday that is no date as it is.
std::string vcard_date(std::string_view birthday) {
  if (birthday_of(birthday) != birthday) return escape_vcard_text(birthday);
  return birthday.starts_with("--") ? "--" + basic_date(birthday.substr(2)) : basic_date(birthday);
}

std::string_view kind_text(ContactKind kind) {
  switch (kind) {
    case ContactKind::Business:
      return "org";
    case ContactKind::Notecard:
      return "x-cardoro-notecard";
    case ContactKind::Group:
      return "group";
    default:
      return "individual";
  }
}

void add_line(std::string& out, std::string_view line) {
  out += fold_vcard_line(line);
  out += kLineEnd;
}

void add_text(std::string& out, std::string_view name, std::string_view text) {
  add_line(out, std::string(name) + ":" + escape_vcard_text(text));
}

void write_card(std::string& out, const Contact& contact) {
  add_line(out, "BEGIN:VCARD");
  add_line(out, "VERSION:4.0");
  add_line(out, "KIND:" + std::string(kind_text(contact.kind)));
  // As it is, not escaped: readers compare UIDs as they stand in the file.
  if (!contact.uid.empty()) add_line(out, "UID:" + contact.uid);
  add_text(out, "FN", contact.full_name);
  if (contact.kind == ContactKind::Person || contact.kind == ContactKind::Unknown)
    add_line(out, "N:" + escape_vcard_text(contact.family_name) + ";" +
                      escape_vcard_text(contact.given_name) + ";;;");
  if (!contact.organization.empty()) add_text(out, "ORG", contact.organization);
  if (!contact.key.empty()) add_text(out, "X-CARDORO-KEY", contact.key);
  // A phone with no label (the record's own) has no TYPE: the names file does not know whether
  // it is a home, work or mobile one.
  for (std::size_t i = 0; i < contact.phones.size(); ++i) {
    std::string_view type;
    if (i < contact.phone_labels.size())
      for (const CommentLabel& label : comment_labels())
        if (label.field == CommentField::Phone && label.label == contact.phone_labels[i])
          type = label.vcard_type;
    add_text(out, type.empty() ? "TEL" : "TEL;TYPE=" + std::string(type), contact.phones[i]);
  }
  for (const std::string& email : contact.emails) add_text(out, "EMAIL", email);
  for (const std::string& web : contact.web_addresses) add_text(out, "URL", web);
  if (!contact.birthday.empty()) add_line(out, "BDAY:" + vcard_date(contact.birthday));
  for (const std::string& title : contact.titles) add_text(out, "TITLE", title);
  if (!contact.nicknames.empty()) add_line(out, "NICKNAME:" + escaped_list(contact.nicknames));
  // The address lines are free text: only a last line of a common town form is known to be the
  // locality, region and code; the other lines go in the street.
  for (const auto& address : contact.addresses) {
    const AddressParts parts = split_address(address);
    add_line(out, "ADR:;;" + escape_vcard_text(joined(parts.street_lines, "\n")) + ";" +
                      escape_vcard_text(parts.locality) + ";" + escape_vcard_text(parts.region) +
                      ";" + escape_vcard_text(parts.code) + ";");
  }
  if (!contact.note_lines.empty()) add_text(out, "NOTE", joined(contact.note_lines, "\n"));
  if (!contact.categories.empty()) add_line(out, "CATEGORIES:" + escaped_list(contact.categories));
  if (!contact.resort.empty()) add_text(out, "X-CARDORO-RESORT", contact.resort);
  const std::string& last_date = contact.changed.empty() ? contact.added : contact.changed;
  if (!last_date.empty()) add_line(out, "REV:" + basic_date(last_date) + "T000000");
  if (!contact.added.empty()) add_line(out, "X-CARDORO-ADDED:" + basic_date(contact.added));
  add_line(out, "END:VCARD");
}

}  // namespace

std::string fold_vcard_line(std::string_view line) {
  std::string out;
  std::size_t pos = 0;
  std::size_t room = kFoldOctets;
  while (pos < line.size()) {
    std::size_t taken = 0;
    while (pos + taken < line.size()) {
      const std::size_t unit = unit_length(line, pos + taken);
      if (taken + unit > room) break;
      taken += unit;
    }
    out.append(line.substr(pos, taken));
    pos += taken;
    if (pos < line.size()) {
      out += kLineEnd;
      out += ' ';
      room = kFoldOctets - 1;
    }
  }
  return out;
}

std::string write_vcard(const std::vector<Contact>& contacts) {
  std::string out;
  for (const Contact& contact : contacts) write_card(out, contact);
  return out;
}

}  // namespace cardoro
