/*
 * Puts contact details into the text of comment lines and recognises them there again, and brings
 * the phone kinds and dates of other address books into one form. One table of labels serves both
 * directions: a line is written with a label from it and read back by finding that label in it.
 * E-mail addresses without a label go their own way, cut into pieces when too long, then joined
 * and judged as a whole on reading. Only constant tables outlive a call, so calls may come in any
 * order.
 */
#include "exchange/comment_lines.hpp"

#include <cstdio>

#include "exchange/text_lines.hpp"
#include "state/record_layout.hpp"
#include "text/letter_case.hpp"
#include "text/text_fields.hpp"

namespace cardoro {

namespace {

// Empty text does not count as digits, so the missing day of "4//1985" is refused here before
// `number` would read it as 0.
bool all_digits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool is_month_and_day(int month, int day) {
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// A negative year stands for no year: (-1, 4, 12) gives "--04-12" and (1985, 4, 12) gives
// "1985-04-12". A month or day out of range gives empty text, which `birthday_of` hands on as no
// date.
std::string date_text(int year, int month, int day) {
  if (!is_month_and_day(month, day)) return {};
  char text[32];
  if (year < 0)
    std::snprintf(text, sizeof text, "--%02d-%02d", month, day);
  else
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}

int number(std::string_view digits) {
  int n = 0;
  for (char c : digits) n = n * 10 + (c - '0');
  return n;
}

// The cast matters where char is signed: the bytes of a letter beyond ASCII would be negative
// there and never reach 0x80.
bool is_letter_or_digit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         static_cast<unsigned char>(c) >= 0x80;
}

// The backslash is not among these marks, which is what lets one at a line's end mean that the
// address goes on.
bool is_local_part_char(char c) {
  return is_letter_or_digit(c) ||
         std::string_view("!#$%&'*+-/=?^_`{|}~.").find(c) != std::string_view::npos;
}

// UTF-8's letters: each but its continuation bytes.
std::size_t letter_count(std::string_view utf8) {
  std::size_t count = 0;
  for (char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

// Takes one part off the front each turn: "example.org" passes with two, "localhost" fails with
// one. An empty part, as in "a..b" or after a final dot, refuses the whole domain.
bool is_domain(std::string_view domain) {
  std::size_t parts = 0;
  while (true) {
    const std::size_t dot = domain.find('.');
    const std::string_view part = domain.substr(0, dot);
    if (part.empty()) return false;
    for (char c : part)
      if (!is_letter_or_digit(c) && c != '-') return false;
    ++parts;
    if (dot == std::string_view::npos) return parts >= 2;
    domain.remove_prefix(dot + 1);
  }
}

}  // namespace

// Splits at the first "@". A second one lands in the domain, whose characters exclude it, so no
// count is needed.
bool is_bare_email_address(std::string_view text) {
  const std::size_t at = text.find('@');
  if (at == 0 || at == std::string_view::npos) return false;
  for (char c : text.substr(0, at))
    if (!is_local_part_char(c)) return false;
  return is_domain(text.substr(at + 1));
}

std::vector<std::string> bare_address_lines(std::string_view address, std::size_t width) {
  std::vector<std::string> lines;
  while (address.size() > width) {
    lines.push_back(std::string(address.substr(0, width - 1)) + address_continues);
    address.remove_prefix(width - 1);
  }
  lines.emplace_back(address);
  return lines;
}

// Joins the pieces first and judges only the whole, since a cut may fall before the "@" or inside
// the domain.
std::optional<BareAddress> read_bare_address(std::span<const std::string> utf8_lines) {
  BareAddress bare;
  for (const std::string& line : utf8_lines) {
    std::string_view piece = before_trailing_blanks(line);
    ++bare.line_count;
    // Only a full line goes on: "see\" above an address is a note of its own.
    const bool continues = !piece.empty() && piece.back() == address_continues &&
                           letter_count(piece) == text_line_length;
    if (continues) piece.remove_suffix(1);
    // A piece with a blank, or an empty one, is no part of an address.
    if (piece.empty() || piece.find(' ') != std::string_view::npos) return std::nullopt;
    bare.address += piece;
    if (!continues) break;
    // The last line given still asks for another one, so the address is incomplete.
    if (bare.line_count == utf8_lines.size()) return std::nullopt;
  }
  if (!is_bare_email_address(bare.address)) return std::nullopt;
  return bare;
}

const std::vector<CommentLabel>& comment_labels() {
  // "phone" has to stay ahead of the other phone labels, because `comment_label` returns the first
  // entry of a field. Labels are in lower case, as `read_comment_line` compares them with a
  // lowered one. The table lives as long as the program, so the pointers handed out in
  // `LabelledLine` stay valid.
  static const std::vector<CommentLabel> labels = {
      {CommentField::Email, "e-mail", ""},
      {CommentField::Web, "web", ""},
      {CommentField::Birthday, "birthday", ""},
      {CommentField::Title, "title", ""},
      {CommentField::Nickname, "nickname", ""},
      {CommentField::Phone, "phone", ""},
      {CommentField::Phone, "mobile", "cell"},
      {CommentField::Phone, "home", "home"},
      {CommentField::Phone, "work", "work"},
      {CommentField::Phone, "fax", "fax"},
      {CommentField::Phone, "pager", "pager"},
      {CommentField::Phone, "main", "main"},
      {CommentField::Phone, "car", "car"},
      {CommentField::Phone, "isdn", "isdn"},
      {CommentField::Phone, "video", "video"},
      {CommentField::Phone, "textphone", "textphone"},
      {CommentField::Phone, "assistant", "x-assistant"},
      {CommentField::Phone, "callback", "x-callback"},
      {CommentField::Phone, "radio", "x-radio"},
      {CommentField::Phone, "telex", "x-telex"},
  };
  return labels;
}

std::string_view comment_label(CommentField field) {
  for (const CommentLabel& label : comment_labels())
    if (label.field == field) return label.label;
  return {};
}

std::string_view phone_comment_label(std::string_view phone_label) {
  return phone_label.empty() ? comment_label(CommentField::Phone) : phone_label;
}

std::string comment_line(std::string_view label, std::string_view value) {
  return std::string(label) + ": " + std::string(value);
}

std::optional<LabelledLine> read_comment_line(std::string_view line) {
  // The first ": " divides the line, so "title: Head: Sales" has the value "Head: Sales".
  const std::size_t colon = line.find(": ");
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string label = ascii_lower(line.substr(0, colon));
  const std::string value(trim_blanks(line.substr(colon + 2)));
  if (value.empty()) return std::nullopt;
  for (const CommentLabel& known : comment_labels()) {
    if (known.label != label) continue;
    // Only a date already in the form `birthday_of` returns is taken; "birthday: 4/12/1985" is not
    // read as a birthday.
    if (known.field == CommentField::Birthday && birthday_of(value) != value) return std::nullopt;
    return LabelledLine{&known, value};
  }
  return std::nullopt;
}

std::string phone_label_of(const std::vector<std::string>& names) {
  // The kinds in the order that decides between several ("work,fax" is a fax), with the words
  // that name each.
  static const struct {
    std::string_view label;
    std::vector<std::string_view> words;
  } kinds[] = {
      {"mobile", {"cell", "mobile", "iphone"}},
      {"fax", {"fax"}},
      {"pager", {"pager"}},
      {"car", {"car"}},
      {"isdn", {"isdn"}},
      {"video", {"video"}},
      {"textphone", {"textphone", "tty", "tdd"}},
      {"assistant", {"assistant"}},
      {"callback", {"callback"}},
      {"radio", {"radio"}},
      {"telex", {"telex"}},
      {"main", {"main"}},
      {"home", {"home"}},
      {"work", {"work", "business"}},
  };
  std::vector<std::string> lowered;
  for (const std::string& name : names) lowered.push_back(ascii_lower(name));
  // The kinds are the outer loop, so their order outweighs the order of the names. Words match
  // anywhere in a name: "Home Fax" holds both "fax" and "home" and is a fax.
  for (const auto& kind : kinds)
    for (const std::string& name : lowered)
      for (std::string_view word : kind.words)
        if (name.find(word) != std::string::npos) return std::string(kind.label);
  return {};
}

bool is_own_phone_label(std::string_view phone_label) {
  return phone_label.empty() || phone_label == "home" || phone_label == "work";
}

std::string birthday_of(std::string_view text) {
  text = trim_blanks(text);
  // "1985-04-12T00:00:00Z" goes on as "1985-04-12".
  if (const std::size_t time = text.find('T'); time != std::string_view::npos)
    text = text.substr(0, time);
  // Without its dashes a date has one form to check: "--0412" and "--04-12" both leave "0412".
  std::string digits;
  for (char c : text)
    if (c != '-') digits += c;
  if (text.starts_with("--") && digits.size() == 4 && all_digits(digits))
    return date_text(-1, number(digits.substr(0, 2)), number(digits.substr(2, 2)));
  // Eight digits in a text of 8 mean no dashes at all; in a text of 10 the two dashes must stand
  // after year and month, so "19-85-0412" is refused.
  const bool dashes_in_place =
      text.size() == 8 || (text.size() == 10 && text[4] == '-' && text[7] == '-');
  if (dashes_in_place && digits.size() == 8 && all_digits(digits))
    return date_text(number(digits.substr(0, 4)), number(digits.substr(4, 2)),
                     number(digits.substr(6, 2)));
  // Outlook's month/day/year; its "0/0/00" is no date.
  const std::size_t slash = text.find('/'), second = text.rfind('/');
  // Two slashes are needed. With a third, the day between the first and the last would hold a
  // slash and fail as digits.
  if (slash != std::string_view::npos && second != slash) {
    const std::string_view month = text.substr(0, slash),
                           day = text.substr(slash + 1, second - slash - 1),
                           year = text.substr(second + 1);
    if (all_digits(month) && all_digits(day) && year.size() == 4 && all_digits(year))
      return date_text(number(year), number(month), number(day));
  }
  return {};
}

}  // namespace cardoro
