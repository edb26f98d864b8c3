// A record has no fields for a contact's e-mail addresses, further phones, web address, birthday,
// title or nickname: an import puts each into a free comment line in a plain form
// ("e-mail: pat@example.org", "mobile: +44 20 7946 0018"), and an export reads such a line back
// as the property it came from. The labels are fixed here, once, for both directions.
//
// An e-mail address needs no label: it takes a line of its own as it is ("pat@example.org"), and
// one longer than a line goes on over the next ones, each line but the last ending in a
// backslash, which no address holds.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cardoro {

enum class CommentField { Email, Phone, Web, Birthday, Title, Nickname };

struct CommentLabel {
  CommentField field;
  std::string_view label;       // as written before the colon
  std::string_view vcard_type;  // a phone's TYPE in a vCard; empty for a phone of no kind
};

// Every label: one for each field, and one for each kind of phone.
const std::vector<CommentLabel>& comment_labels();

// The label of a field other than a phone.
std::string_view comment_label(CommentField field);

// The label of a phone of this kind ("mobile"), or "phone" for a phone of no kind known.
std::string_view phone_comment_label(std::string_view phone_label);

// "label: value".
std::string comment_line(std::string_view label, std::string_view value);

struct LabelledLine {
  const CommentLabel* label;
  std::string value;
};

// A comment line of the form "label: value" (the label in any letter case, a value after the
// blank); a birthday only when its value is a date, "YYYY-MM-DD" or "--MM-DD".
std::optional<LabelledLine> read_comment_line(std::string_view line);

// Whether `text` is an e-mail address a comment line holds without a label: one word, exactly
// one "@", before it the letters, digits and marks an address may hold unquoted, after it a domain
// of at least two parts between dots, each of letters, digits and hyphens. So "meet @ 5",
// "@home", "5@6" and "mailto:pat@example.org" stay notes. Letters beyond ASCII count as letters.
bool is_bare_email_address(std::string_view text);

// What ends a comment line whose e-mail address goes on in the next one.
inline constexpr char address_continues = '\\';

// The lines of at most `width` an address takes without its label: itself, or the pieces of one
// longer than a line, each but the last ending in `address_continues`.
std::vector<std::string> bare_address_lines(std::string_view address, std::size_t width);

struct BareAddress {
  std::string address;
  std::size_t line_count = 0;  // the lines it takes, from the first one given
};

// The address without a label that begins at the first of these comment lines, in UTF-8
// (trailing blanks aside): one line, or one continued over the next ones, each line it goes on
// from full, whose pieces together make an address.
std::optional<BareAddress> read_bare_address(std::span<const std::string> utf8_lines);

// The kind of phone that a vCard's TYPE values, a CSV column's name or a label of another address
// book ("Mobile", "Business Fax", "_$!<HomeFAX>!$_") names: one of the phone labels, or empty.
std::string phone_label_of(const std::vector<std::string>& names);

// Whether a contact's first phone, of this kind, is a record's own phone: one of no kind, a home or
// a work one. Another kind (a mobile, a fax) keeps its kind in a labelled comment line instead,
// so that a record whose only phone is a "mobile:" line is exported as such again after an
// import.
bool is_own_phone_label(std::string_view phone_label);

// A birthday as "YYYY-MM-DD" or "--MM-DD" from the forms address books write: "1985-04-12",
// "19850412", "--0412", "--04-12", a time after "T", Outlook's "4/12/1985"; empty for no date.
std::string birthday_of(std::string_view text);

}  // namespace cardoro
