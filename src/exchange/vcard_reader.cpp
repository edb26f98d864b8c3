#include "exchange/vcard_reader.hpp"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "exchange/address_lines.hpp"
#include "exchange/comment_lines.hpp"
#include "exchange/text_encoding.hpp"
#include "exchange/text_input.hpp"
#include "exchange/text_lines.hpp"
#include "exchange/vcard_text.hpp"
#include "state/stop.hpp"
#include "text/letter_case.hpp"

namespace cardoro {

namespace {

// A line after unfolding, with the number of its first physical line and the bytes it took in the
// file, its continuations and its line end included.
struct LogicalLine {
  std::size_t line;
  std::string text;
  std::size_t begin = 0, end = 0;
};

struct Parameter {
  std::string name;  // upper case
  std::vector<std::string> values;
};

struct ContentLine {
  std::string group;  // upper case: Apple's "item1" of "item1.EMAIL"
  std::string name;   // upper case, without its group
  std::vector<Parameter> parameters;
  std::string_view value;  // still escaped
};

bool is_name_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

struct Unfolded {
  std::vector<LogicalLine> lines;
  std::optional<ParseError> error;
};

// The name and parameters of a logical line, upper case: what comes before its first colon.
std::string head_of(std::string_view text) {
  return ascii_upper(text.substr(0, std::min(text.find(':'), text.size())));
}

bool begins_version_21(std::string_view text) {
  return equals_ignoring_case(text.substr(0, 8), "VERSION:") &&
         trim_blanks(text.substr(8)) == "2.1";
}

// A line of base64 alone: what some phones write for a picture's later lines, without the blank
// that would fold them. It cannot be a property line, having no colon.
bool is_base64_only(std::string_view text) {
  return !text.empty() && text.find_first_not_of(
                              "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvw"
                              "xyz0123456789+/= \t") == std::string_view::npos;
}

// Splits the text at its line ends and joins each line that begins with a blank or a tab to the
// one before it, without that first character. An empty line joins nothing.
// In a vCard 2.1 card two more lines continue the one before: after a quoted-printable line
// ending in "=" (a soft line break) the next line whatever it holds, and after a base64 one
// each line of base64 up to the empty line that ends it.
Unfolded unfold(std::string_view bytes) {
  Unfolded result;
  std::size_t line = 1;
  std::size_t pos = 0;
  bool may_continue = false;
  bool version_21 = false;
  enum class Encoded { None, QuotedPrintable, Base64 } encoded = Encoded::None;
  const auto append = [&](std::string_view piece) {
    std::string& text = result.lines.back().text;
    if (text.size() + piece.size() > max_line_octets) {
      result.error = line_too_long(result.lines.back().line);
      return false;
    }
    text.append(piece);
    return true;
  };
  while (pos < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view physical = bytes.substr(pos, end - pos);
    const bool soft_break = encoded == Encoded::QuotedPrintable && may_continue &&
                            result.lines.back().text.ends_with('=');
    if (soft_break) {
      result.lines.back().text.pop_back();
      if (!append(physical)) return result;
    } else if (!physical.empty() && (physical[0] == ' ' || physical[0] == '\t') && may_continue) {
      if (!append(physical.substr(1))) return result;
    } else if (encoded == Encoded::Base64 && may_continue && is_base64_only(physical)) {
      if (!append(physical)) return result;
    } else if (!physical.empty()) {
      if (physical.size() > max_line_octets) {
        result.error = line_too_long(line);
        return result;
      }
      if (begins_version_21(physical)) version_21 = true;
      if (equals_ignoring_case(trim_blanks(physical), "BEGIN:VCARD")) version_21 = false;
      encoded = Encoded::None;
      if (version_21) {
        const std::string head = head_of(physical);
        if (head.find("QUOTED-PRINTABLE") != std::string::npos)
          encoded = Encoded::QuotedPrintable;
        else if (head.find("BASE64") != std::string::npos)
          encoded = Encoded::Base64;
      }
      result.lines.push_back({line, std::string(physical), pos, pos});
      may_continue = true;
    } else {
      may_continue = false;
    }
    if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() &&
        bytes[end + 1] == '\n')
      ++end;
    pos = end + 1;
    if (may_continue) result.lines.back().end = std::min(pos, bytes.size());
    ++line;
  }
  return result;
}

struct ParsedLine {
  ContentLine content;
  std::optional<std::string> error;
};

// name *(";" param) ":" value, where a parameter is name "=" value *("," value) and a quoted
// parameter value may hold ":", ";" and ",".
ParsedLine parse_content_line(std::string_view text) {
  ParsedLine parsed;
  ContentLine& content = parsed.content;
  std::size_t pos = 0;
  while (pos < text.size() && (is_name_char(text[pos]) || text[pos] == '.')) ++pos;
  std::string_view name = text.substr(0, pos);
  if (const auto dot = name.rfind('.'); dot != std::string_view::npos) {
    content.group = ascii_upper(name.substr(0, dot));
    name.remove_prefix(dot + 1);
  }
  if (name.empty()) {
    parsed.error = "a line that is not a property";
    return parsed;
  }
  content.name = ascii_upper(name);
  while (pos < text.size() && text[pos] == ';') {
    ++pos;
    const std::size_t start = pos;
    while (pos < text.size() && is_name_char(text[pos])) ++pos;
    Parameter parameter{ascii_upper(text.substr(start, pos - start)), {}};
    const bool has_value = pos < text.size() && text[pos] == '=';
    if (!has_value) {
      // The older form: a bare type such as TEL;HOME.
      parameter.values.push_back(parameter.name);
      parameter.name = "TYPE";
    }
    while (has_value && pos < text.size() && (text[pos] == '=' || text[pos] == ',')) {
      ++pos;
      if (pos < text.size() && text[pos] == '"') {
        const std::size_t close = text.find('"', pos + 1);
        if (close == std::string_view::npos) {
          parsed.error = "a parameter whose quote is not closed";
          return parsed;
        }
        parameter.values.emplace_back(text.substr(pos + 1, close - pos - 1));
        pos = close + 1;
      } else {
        const std::size_t value_end = std::min(text.find_first_of(";:,", pos), text.size());
        parameter.values.emplace_back(text.substr(pos, value_end - pos));
        pos = value_end;
      }
    }
    content.parameters.push_back(std::move(parameter));
  }
  if (pos >= text.size() || text[pos] != ':') {
    parsed.error = "a property line without a colon";
    return parsed;
  }
  content.value = text.substr(pos + 1);
  return parsed;
}

bool has_type(const ContentLine& content, std::string_view type) {
  for (const Parameter& parameter : content.parameters) {
    if (parameter.name != "TYPE") continue;
    for (const std::string& value : parameter.values)
      for (std::string_view item : split_vcard_value(value, ','))
        if (equals_ignoring_case(trim_blanks(item), type)) return true;
  }
  return false;
}

// 1 is the most preferred; a value without preference ranks after every ranked one.
int preference(const ContentLine& content) {
  constexpr int kUnranked = 101;
  for (const Parameter& parameter : content.parameters) {
    if (parameter.name != "PREF" || parameter.values.empty()) continue;
    const int rank = std::atoi(parameter.values[0].c_str());
    if (rank >= 1 && rank <= 100) return rank;
  }
  return has_type(content, "pref") ? 1 : kUnranked;
}

std::string parameter_value(const ContentLine& content, std::string_view name) {
  for (const Parameter& parameter : content.parameters)
    if (parameter.name == name && !parameter.values.empty()) return parameter.values[0];
  return {};
}

// The text of a compound value's component, its list items joined by `joiner`.
std::string component(const std::vector<std::string_view>& components, std::size_t i,
                      std::string_view joiner) {
  if (i >= components.size()) return {};
  std::string text;
  for (std::string_view item : split_vcard_value(components[i], ',')) {
    const std::string piece = unescape_vcard_text(item);
    if (piece.empty()) continue;
    if (!text.empty()) text += joiner;
    text += piece;
  }
  return text;
}

// The lines of an ADR value: post office box, extended address, street, locality, region,
// postal code, country.
std::vector<std::string> address_lines(std::string_view value) {
  const auto components = split_vcard_value(value, ';');
  AddressParts parts;
  parts.po_box = component(components, 0, " ");
  parts.extended = component(components, 1, " ");
  if (components.size() > 2)
    for (std::string_view item : split_vcard_value(components[2], ','))
      for (std::string& line : split_text_lines(unescape_vcard_text(item)))
        parts.street_lines.push_back(std::move(line));
  parts.locality = component(components, 3, " ");
  parts.region = component(components, 4, " ");
  parts.code = component(components, 5, " ");
  parts.country = component(components, 6, " ");
  return compose_address(parts);
}

// Every TYPE value, each item of a list on its own.
std::vector<std::string> types_of(const ContentLine& content) {
  std::vector<std::string> types;
  for (const Parameter& parameter : content.parameters) {
    if (parameter.name != "TYPE") continue;
    for (const std::string& value : parameter.values)
      for (std::string_view item : split_vcard_value(value, ','))
        types.emplace_back(trim_blanks(item));
  }
  return types;
}

ContactKind kind_of(std::string_view value) {
  const std::string kind = ascii_upper(trim_blanks(value));
  if (kind == "INDIVIDUAL") return ContactKind::Person;
  if (kind == "ORG") return ContactKind::Business;
  if (kind == "GROUP") return ContactKind::Group;
  if (kind == "X-CARDORO-NOTECARD") return ContactKind::Notecard;
  return ContactKind::Unknown;
}

// Whether ENCODING names `encoding` or, in 2.1's short form, a bare word does.
bool is_encoded_as(const ContentLine& content, std::string_view encoding) {
  for (const Parameter& parameter : content.parameters) {
    if (parameter.name != "ENCODING" && parameter.name != "TYPE") continue;
    for (const std::string& value : parameter.values)
      if (equals_ignoring_case(trim_blanks(value), encoding)) return true;
  }
  return false;
}

// Quoted-printable is vCard 2.1's encoding: neither 3.0 nor 4.0 has it, so a card of theirs that
// holds it is not what it says it is.
bool is_quoted_printable(const ContentLine& content) {
  return is_encoded_as(content, "QUOTED-PRINTABLE");
}

// 3.0 names base64 "b"; as a bare word that would be a type.
bool is_base64(const ContentLine& content) {
  return is_encoded_as(content, "BASE64") ||
         equals_ignoring_case(trim_blanks(parameter_value(content, "ENCODING")), "b");
}

bool is_supported_version(std::string_view version) {
  return version == "2.1" || version == "3.0" || version == "4.0";
}

// A version is shown in the refusal only when it looks like one: the file is outside input.
std::string version_refusal(std::string_view version) {
  const bool shown = !version.empty() && version.size() <= 8 &&
                     version.find_first_not_of("0123456789.") == std::string_view::npos;
  return std::string("a vCard version") + (shown ? " " + std::string(version) : "") +
         " that is not read: only 2.1, 3.0 and 4.0 are";
}

// Values ranked by preference; equal ranks keep the order of the file.
template <typename Value>
struct Ranked {
  std::vector<std::pair<int, Value>> items;
  void add(int rank, Value value) { items.emplace_back(rank, std::move(value)); }
  std::vector<Value> in_order() {
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Value> values;
    for (auto& [rank, value] : items) values.push_back(std::move(value));
    return values;
  }
};

struct CardPhone {
  std::string number, label, group;
};

// Apple's label of a grouped property: "_$!<Mobile>!$_" for its own kinds, the user's text for
// others.
std::string apple_label(std::string_view value) {
  std::string text = unescape_vcard_text(value);
  if (text.starts_with("_$!<") && text.ends_with(">!$_")) text = text.substr(4, text.size() - 8);
  return text;
}

// Properties that say something of the card, or of another property, rather than of the contact:
// what made it, when, where it syncs from, and Apple's labels and address formats. Cardoro's own
// dates are stamped anew by an import.
// A second FN, N, ORG or BDAY is not among them: it is named like any other.
bool is_about_the_card(const ContentLine& content) {
  static const std::set<std::string, std::less<>> names = {
      "PRODID", "REV", "CLIENTPIDMAP", "SOURCE", "NAME", "PROFILE", "X-ABLABEL", "X-ABADR",
  };
  return names.contains(content.name) || content.name.starts_with("X-CARDORO-");
}

// Those holding pictures and sounds by a word, the rest by the name a vCard gives them.
std::string unplaced_name(const std::string& name) {
  if (name == "PHOTO") return "photo";
  if (name == "LOGO") return "logo";
  if (name == "SOUND") return "sound";
  if (name == "KEY") return "public key";
  return name;
}

struct CardBuilder {
  Contact contact;
  bool has_full_name = false, has_name = false, has_organization = false;
  Ranked<CardPhone> phones;
  Ranked<std::string> emails;
  std::map<std::string, std::string> group_labels;
  Ranked<std::vector<std::string>> addresses;
  std::vector<std::vector<std::string>> labels;

  void take(const ContentLine& content) {
    const std::string_view value = content.value;
    const std::string& name = content.name;
    if (name == "FN" && !has_full_name) {
      contact.full_name = unescape_vcard_text(value);
      has_full_name = true;
    } else if (name == "N" && !has_name) {
      const auto components = split_vcard_value(value, ';');
      contact.family_name = component(components, 0, " ");
      const std::string suffix = component(components, 4, " ");
      if (!suffix.empty()) contact.family_name += " " + suffix;
      if (!component(components, 3, " ").empty()) contact.unplaced.emplace_back("name prefix");
      contact.given_name = component(components, 1, " ");
      const std::string additional = component(components, 2, " ");
      if (!additional.empty())
        contact.given_name += (contact.given_name.empty() ? "" : " ") + additional;
      has_name = true;
    } else if (name == "ORG" && !has_organization) {
      const auto components = split_vcard_value(value, ';');
      for (std::size_t i = 0; i < components.size(); ++i) {
        const std::string unit = component(components, i, " ");
        if (unit.empty()) continue;
        if (!contact.organization.empty()) contact.organization += ", ";
        contact.organization += unit;
      }
      has_organization = true;
    } else if (name == "KIND" || name == "X-ADDRESSBOOKSERVER-KIND") {
      contact.kind = kind_of(unescape_vcard_text(value));
    } else if (name == "X-ABLABEL" && !content.group.empty()) {
      group_labels[content.group] = apple_label(value);
    } else if (name == "EMAIL") {
      const std::string address(trim_blanks(unescape_vcard_text(value)));
      if (!address.empty()) emails.add(preference(content), address);
    } else if (name == "URL") {
      const std::string address(trim_blanks(unescape_vcard_text(value)));
      if (!address.empty()) contact.web_addresses.push_back(address);
    } else if (name == "BDAY" && contact.birthday.empty()) {
      const std::string text(trim_blanks(unescape_vcard_text(value)));
      const std::string date = birthday_of(text);
      contact.birthday = date.empty() ? text : date;
    } else if (name == "TITLE") {
      const std::string title(trim_blanks(unescape_vcard_text(value)));
      if (!title.empty()) contact.titles.push_back(title);
    } else if (name == "NICKNAME") {
      for (std::string_view item : split_vcard_value(value, ',')) {
        std::string nickname(trim_blanks(unescape_vcard_text(item)));
        if (!nickname.empty()) contact.nicknames.push_back(std::move(nickname));
      }
    } else if (name == "X-ABSHOWAS") {
      if (contact.kind == ContactKind::Unknown &&
          equals_ignoring_case(trim_blanks(value), "COMPANY"))
        contact.kind = ContactKind::Business;
    } else if (name == "TEL") {
      const std::string text = unescape_vcard_text(value);
      std::string_view number = trim_blanks(text);
      // A number as a URI, as vCard 4.0 writes it: "tel:+1-555-0100".
      if (equals_ignoring_case(number.substr(0, 4), "tel:")) number = trim_blanks(number.substr(4));
      if (!number.empty())
        phones.add(preference(content),
                   {std::string(number), phone_label_of(types_of(content)), content.group});
    } else if (name == "ADR") {
      std::vector<std::string> lines = address_lines(value);
      if (lines.empty())
        lines = split_text_lines(unescape_vcard_text(parameter_value(content, "LABEL")));
      if (!lines.empty()) addresses.add(preference(content), std::move(lines));
    } else if (name == "LABEL") {
      std::vector<std::string> lines = split_text_lines(unescape_vcard_text(value));
      if (!lines.empty()) labels.push_back(std::move(lines));
    } else if (name == "NOTE") {
      for (std::string& line : split_text_lines(unescape_vcard_text(value)))
        contact.note_lines.push_back(std::move(line));
    } else if (name == "CATEGORIES") {
      for (std::string_view item : split_vcard_value(value, ',')) {
        std::string category(trim_blanks(unescape_vcard_text(item)));
        if (!category.empty()) contact.categories.push_back(std::move(category));
      }
    } else if (name == "UID") {
      contact.uid = trim_blanks(value);
    } else if (name == "X-CARDORO-KEY") {
      contact.key = unescape_vcard_text(value);
    } else if (name == "X-CARDORO-RESORT") {
      contact.resort = unescape_vcard_text(value);
    } else if (!trim_blanks(value).empty() && !is_about_the_card(content)) {
      contact.unplaced.push_back(unplaced_name(name));
    }
  }

  Contact finish() {
    for (CardPhone& phone : phones.in_order()) {
      // Apple keeps a phone's kind in the label of its group when TYPE has none for it.
      if (const auto label = group_labels.find(phone.group); label != group_labels.end()) {
        const std::string named = phone_label_of({label->second});
        if (!named.empty()) phone.label = named;
      }
      contact.phones.push_back(std::move(phone.number));
      contact.phone_labels.push_back(std::move(phone.label));
    }
    contact.emails = emails.in_order();
    contact.addresses = addresses.in_order();
    // A 3.0 delivery label stands in for an address only where the card has none.
    if (contact.addresses.empty()) contact.addresses = std::move(labels);
    return std::move(contact);
  }
};

// A charset is named only when its name looks like one: the file is outside input.
std::string shown_charset(std::string_view charset, std::string_view unnamed) {
  const bool shown = !charset.empty() && charset.size() <= 40 &&
                     charset.find_first_not_of(
                         "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvw"
                         "xyz0123456789-_.:") == std::string_view::npos;
  return shown ? "charset " + std::string(charset) : std::string(unnamed);
}

// The text of quoted-printable bytes in the card's charset, or why it has none. Without a
// charset the bytes are taken as UTF-8, the file's own encoding.
std::optional<std::string> text_in_charset(const std::string& bytes, std::string charset,
                                           std::string& why_not) {
  if (charset.empty()) charset = "UTF-8";
  if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; })) return bytes;
  // A value is part of one line of at most a megabyte; its text in any charset is far less.
  constexpr std::size_t kLongestText = 16u << 20;
  try {
    (void)converted_to_utf8("", charset, "", kLongestText);
  } catch (const Stop&) {
    why_not = "in an unknown " + shown_charset(charset, "charset");
    return std::nullopt;
  }
  try {
    std::optional<std::string> text = converted_to_utf8(bytes, charset, "", kLongestText);
    if (!text) why_not = "too long in " + shown_charset(charset, "its charset");
    return text;
  } catch (const Stop&) {
    why_not = "not text in " + shown_charset(charset, "its charset");
    return std::nullopt;
  }
}

// A vCard 2.1 line read as the 3.0 line it stands for. Values that are not quoted-printable
// are taken as they stand: the file as a whole is UTF-8 by now (converted with --from-encoding
// if it was not), whatever charset a line names. Base64 is only ever a picture, a sound or a key
// here, which a record has no place for.
void take_version_21(CardBuilder& card, ContentLine content) {
  if (is_base64(content)) {
    if (!trim_blanks(content.value).empty())
      card.contact.unplaced.push_back(unplaced_name(content.name));
    return;
  }
  std::string text(content.value);
  if (is_quoted_printable(content)) {
    std::string why_not;
    const auto decoded = text_in_charset(decoded_quoted_printable(content.value),
                                         parameter_value(content, "CHARSET"), why_not);
    if (!decoded) {
      card.contact.unplaced.push_back(unplaced_name(content.name) + " " + why_not);
      return;
    }
    text = *decoded;
  }
  const std::string escaped = version3_escaped(text, content.name == "CATEGORIES");
  content.value = escaped;
  card.take(content);
}

}  // namespace

ParsedContacts parse_vcard(std::string_view bytes) {
  ParsedContacts result;
  const auto fail = [&](std::size_t line, std::string message) {
    result.contacts.clear();
    result.error = ParseError{line, std::move(message)};
    return result;
  };
  bytes = without_byte_order_mark(bytes);
  if (auto error = check_text(bytes)) return fail(error->line, error->message);
  Unfolded unfolded = unfold(bytes);
  if (unfolded.error) return fail(unfolded.error->line, unfolded.error->message);

  std::optional<CardBuilder> card;
  std::size_t card_line = 0;
  bool version_21 = false;
  for (const LogicalLine& logical : unfolded.lines) {
    if (trim_blanks(logical.text).empty()) continue;
    ParsedLine parsed = parse_content_line(logical.text);
    if (parsed.error) return fail(logical.line, *parsed.error);
    const ContentLine& content = parsed.content;
    const bool names_vcard = equals_ignoring_case(trim_blanks(content.value), "VCARD");
    if (content.name == "BEGIN") {
      if (card)
        return fail(logical.line, "BEGIN inside the card begun at line " +
                                      std::to_string(card_line) + ", which has no END:VCARD");
      if (!names_vcard) return fail(logical.line, "a BEGIN of something other than a vCard");
      if (result.contacts.size() == max_contacts) {
        const ParseError error = too_many_contacts(logical.line);
        return fail(error.line, error.message);
      }
      card.emplace();
      card->contact.line = card_line = logical.line;
      version_21 = false;
    } else if (content.name == "END") {
      if (!card) return fail(logical.line, "END:VCARD outside a card");
      if (!names_vcard) return fail(logical.line, "an END of something other than a vCard");
      result.contacts.push_back(card->finish());
      card.reset();
    } else if (!card) {
      return fail(logical.line, "a property outside a card");
    } else if (content.name == "VERSION") {
      const std::string_view version = trim_blanks(content.value);
      if (!is_supported_version(version)) return fail(logical.line, version_refusal(version));
      version_21 = version == "2.1";
    } else if (version_21) {
      take_version_21(*card, parsed.content);
    } else if (is_quoted_printable(content)) {
      return fail(logical.line, "quoted-printable text in a card that is not vCard 2.1");
    } else {
      card->take(content);
    }
  }
  if (card) return fail(card_line, "the card begun here has no END:VCARD");
  return result;
}

std::optional<CardLines> first_card_lines(std::string_view bytes) {
  const std::size_t mark = bytes.size() - without_byte_order_mark(bytes).size();
  Unfolded unfolded = unfold(bytes.substr(mark));
  if (unfolded.error) return std::nullopt;
  CardLines card;
  bool begun = false;
  for (const LogicalLine& logical : unfolded.lines) {
    if (trim_blanks(logical.text).empty()) continue;
    const ParsedLine parsed = parse_content_line(logical.text);
    if (parsed.error) return std::nullopt;
    const ContentLine& content = parsed.content;
    const std::size_t colon = logical.text.size() - content.value.size() - 1;
    card.lines.push_back({logical.begin + mark, logical.end + mark, content.group, content.name,
                          logical.text.substr(0, colon), std::string(content.value)});
    if (content.name == "BEGIN") begun = true;
    if (content.name == "END") return begun ? std::optional(std::move(card)) : std::nullopt;
  }
  return std::nullopt;
}

}  // namespace cardoro
