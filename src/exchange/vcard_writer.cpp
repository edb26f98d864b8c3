#include "exchange/vcard_writer.hpp"

#include <algorithm>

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

void append_basic_date(std::string& out, std::string_view iso_date) {
  const std::size_t start = out.size();
  out += iso_date;
  out.erase(std::remove(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), '-'),
            out.end());
}

std::string basic_date(std::string_view iso_date) {
  std::string date;
  append_basic_date(date, iso_date);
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

// Appends the line folded. Most lines are shorter than a fold and go in as they are.
void append_folded(std::string& out, std::string_view line) {
  if (line.size() <= kFoldOctets) {
    out += line;
    return;
  }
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
}

// A line made of pieces: built in the file itself, and folded there in the few cases that it is
// longer than a fold, through a buffer kept from line to line.
class LineBuilder {
 public:
  LineBuilder(std::string& out, std::string& line, std::string& scratch)
      : out_(out), line_(line), scratch_(scratch), start_(out.size()) {}
  LineBuilder& operator<<(std::string_view piece) {
    out_ += piece;
    return *this;
  }
  // A date YYYY-MM-DD as YYYYMMDD.
  LineBuilder& basic_date(std::string_view iso_date) {
    append_basic_date(out_, iso_date);
    return *this;
  }
  // The text escaped as a vCard text value.
  LineBuilder& text(std::string_view value) {
    append_escaped_vcard_text(out_, value);
    return *this;
  }
  void end() {
    if (out_.size() - start_ > kFoldOctets) {
      line_.assign(out_, start_);
      out_.resize(start_);
      append_folded(out_, line_);
    }
    out_ += kLineEnd;
    start_ = out_.size();
  }
  // A buffer for the pieces of a value, kept from card to card as the line is.
  std::string& scratch() {
    scratch_.clear();
    return scratch_;
  }

 private:
  std::string& out_;
  std::string& line_;
  std::string& scratch_;
  std::size_t start_;  // where the line begins in the file
};

void add_text(LineBuilder& line, std::string_view name, std::string_view value) {
  line << name << ":";
  line.text(value).end();
}

// The items escaped, parted by commas.
void add_list(LineBuilder& line, std::string_view name, const std::vector<std::string>& items) {
  line << name << ":";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) line << ",";
    line.text(items[i]);
  }
  line.end();
}

void write_card(LineBuilder& line, const Contact& contact) {
  (line << "BEGIN:VCARD").end();
  (line << "VERSION:4.0").end();
  (line << "KIND:" << kind_text(contact.kind)).end();
  // As it is, not escaped: readers compare UIDs as they stand in the file.
  if (!contact.uid.empty()) (line << "UID:" << contact.uid).end();
  add_text(line, "FN", contact.full_name);
  if (contact.kind == ContactKind::Person || contact.kind == ContactKind::Unknown) {
    line << "N:";
    line.text(contact.family_name) << ";";
    line.text(contact.given_name) << ";;;";
    line.end();
  }
  if (!contact.organization.empty()) add_text(line, "ORG", contact.organization);
  if (!contact.key.empty()) add_text(line, "X-CARDORO-KEY", contact.key);
  // A phone with no label (the record's own) has no TYPE: the names file does not know whether
  // it is a home, work or mobile one.
  for (std::size_t i = 0; i < contact.phones.size(); ++i) {
    std::string_view type;
    if (i < contact.phone_labels.size())
      for (const CommentLabel& label : comment_labels())
        if (label.field == CommentField::Phone && label.label == contact.phone_labels[i])
          type = label.vcard_type;
    line << "TEL";
    if (!type.empty()) line << ";TYPE=" << type;
    add_text(line, "", contact.phones[i]);
  }
  for (const std::string& email : contact.emails) add_text(line, "EMAIL", email);
  for (const std::string& web : contact.web_addresses) add_text(line, "URL", web);
  if (!contact.birthday.empty()) (line << "BDAY:" << vcard_date(contact.birthday)).end();
  for (const std::string& title : contact.titles) add_text(line, "TITLE", title);
  if (!contact.nicknames.empty()) add_list(line, "NICKNAME", contact.nicknames);
  // The address lines are free text: only a last line of a common town form is known to be the
  // locality, region and code; the other lines go in the street.
  for (const auto& address : contact.addresses) {
    const AddressSplit split = split_address_lines(address);
    std::string& street = line.scratch();
    append_joined(street, std::span(address).first(split.street_lines), "\n");
    line << "ADR:;;";
    line.text(street) << ";";
    line.text(split.locality) << ";";
    line.text(split.region) << ";";
    line.text(split.code) << ";";
    line.end();
  }
  if (!contact.note_lines.empty()) {
    std::string& note = line.scratch();
    append_joined(note, contact.note_lines, "\n");
    add_text(line, "NOTE", note);
  }
  if (!contact.categories.empty()) add_list(line, "CATEGORIES", contact.categories);
  if (!contact.resort.empty()) add_text(line, "X-CARDORO-RESORT", contact.resort);
  const std::string& last_date = contact.changed.empty() ? contact.added : contact.changed;
  if (!last_date.empty()) {
    (line << "REV:").basic_date(last_date) << "T000000";
    line.end();
  }
  if (!contact.added.empty()) (line << "X-CARDORO-ADDED:").basic_date(contact.added).end();
  (line << "END:VCARD").end();
}

}  // namespace

std::string fold_vcard_line(std::string_view line) {
  std::string out;
  append_folded(out, line);
  return out;
}

std::string write_vcard(const std::vector<Contact>& contacts) {
  std::string out;
  out.reserve(contacts.size() * vcard_bytes_per_card);
  VcardAppender cards(out);
  for (const Contact& contact : contacts) cards.append(contact);
  return out;
}

void VcardAppender::append(const Contact& contact) {
  LineBuilder line(out_, line_, scratch_);
  write_card(line, contact);
}

}  // namespace cardoro
