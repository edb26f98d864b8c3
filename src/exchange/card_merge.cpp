#include "exchange/card_merge.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "exchange/record_contacts.hpp"
#include "exchange/text_lines.hpp"
#include "exchange/vcard_reader.hpp"
#include "exchange/vcard_text.hpp"
#include "exchange/vcard_writer.hpp"
#include "text/letter_case.hpp"
#include "text/text_fields.hpp"

namespace cardoro {

namespace {

using Names = std::vector<std::string_view>;

// A value of a property that comes more than once, with the kind of phone it is.
struct Item {
  std::string value, label;
  bool operator==(const Item&) const = default;
};

std::vector<Item> items_of(const std::vector<std::string>& values,
                           const std::vector<std::string>& labels = {}) {
  std::vector<Item> items;
  for (std::size_t i = 0; i < values.size(); ++i)
    items.push_back({values[i], i < labels.size() ? labels[i] : std::string()});
  return items;
}

// A contact as it is once it has been through a record and back: spelt, cut and placed as the
// record holds it, so that what the card gave and what the record gives now compare like with like.
Contact as_record_holds(const Contact& contact, const CategoryTable& categories) {
  return contact_of_record(fit_contact(contact, categories).record, categories);
}

bool is_hex_safe(unsigned char c) {
  return c == ' ' || (c >= '!' && c <= '~' && c != '=');
}

// The head without what said how an earlier value was encoded.
std::string without_encoding(std::string_view head) {
  std::string kept;
  for (std::string_view part : split_vcard_value(head, ';')) {
    const std::string upper = ascii_upper(part);
    if (!kept.empty() && (upper.starts_with("CHARSET=") || upper.starts_with("ENCODING=") ||
                          upper == "QUOTED-PRINTABLE" || upper == "8BIT"))
      continue;
    if (!kept.empty()) kept += ';';
    kept += part;
  }
  return kept;
}

// A content line as vCard 2.1 writes it, from a value escaped as 4.0 escapes it: 2.1 escapes only
// the semicolon, and a value beyond ASCII or with line breaks is quoted-printable UTF-8. Its line
// is not broken: Python's vobject (and so Radicale) reads a long quoted-printable line, but not
// one continued after a soft line break.
std::string version21_line(std::string_view head, std::string_view value) {
  std::string text;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      text += value[i];
      continue;
    }
    const char escaped = value[++i];
    if (escaped == ';')
      text += "\\;";
    else if (escaped == 'n' || escaped == 'N')
      text += "\r\n";
    else
      text += escaped;
  }
  std::string line = without_encoding(head);
  if (std::all_of(text.begin(), text.end(),
                  [](char c) { return (c & 0x80) == 0 && c != '\r' && c != '\n'; }))
    return line + ":" + text;
  line += ";CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:";
  for (const char c : text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const auto byte = static_cast<unsigned char>(c);
    if (is_hex_safe(byte))
      line += c;
    else
      line.append({'=', kHex[byte >> 4], kHex[byte & 15]});
  }
  return line;
}

class Merge {
 public:
  Merge(std::string_view bytes, CardLines card, CardLines record)
      : bytes_(bytes),
        card_(std::move(card)),
        record_(std::move(record)),
        replaced_(card_.lines.size()) {
    const std::string_view first = line_bytes(0);
    line_end_ = first.ends_with("\r\n") ? "\r\n" : first.ends_with('\n') ? "\n" : "\r\n";
  }

  bool changed() const { return changed_; }

  // The card's lines of these properties, in the card's order.
  std::vector<std::size_t> lines_of(const Names& names) const {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < card_.lines.size(); ++i)
      if (std::find(names.begin(), names.end(), card_.lines[i].name) != names.end())
        found.push_back(i);
    return found;
  }
  // Where a property the card lacks goes: after the card's lines of its kind, else before the end.
  std::size_t place_for(const std::vector<std::size_t>& lines) const {
    return lines.empty() ? card_.lines.size() - 1 : lines.back() + 1;
  }
  std::size_t after_version() const {
    const std::vector<std::size_t> version = lines_of({"VERSION"});
    return version.empty() ? 1 : version[0] + 1;
  }

  // The record's own card's lines of this property.
  std::vector<const CardLine*> record_lines(std::string_view name) const {
    std::vector<const CardLine*> found;
    for (const CardLine& line : record_.lines)
      if (line.name == name) found.push_back(&line);
    return found;
  }

  // What the card's line alone gives, through a card of the same version that holds only it (and
  // the labels of its group).
  Contact contact_of_line(std::size_t i) const {
    std::string alone = "BEGIN:VCARD\r\n";
    if (const std::string version = version_at(i); !version.empty())
      alone += "VERSION:" + version + "\r\n";
    const CardLine& line = card_.lines[i];
    if (!line.group.empty())
      for (std::size_t k = 0; k < card_.lines.size(); ++k)
        if (k != i && card_.lines[k].group == line.group && card_.lines[k].name == "X-ABLABEL")
          append_line(alone, k);
    append_line(alone, i);
    alone += "END:VCARD\r\n";
    ParsedContacts parsed = parse_vcard(alone);
    if (parsed.error || parsed.contacts.empty()) return {};
    return std::move(parsed.contacts[0]);
  }

  // The line's value replaced, its head kept, or `head` in its place.
  void rewrite(std::size_t i, std::string_view value, std::optional<std::string> head = {}) {
    replaced_[i] = written(head ? *head : card_.lines[i].head, value, version_at(i));
    changed_ = true;
  }
  void drop(std::size_t i) {
    replaced_[i] = std::string();
    changed_ = true;
  }
  void insert(std::size_t before, std::string_view head, std::string_view value) {
    inserted_[before] += written(head, value, version_at(before));
    changed_ = true;
  }

  // The properties `names` made what the record's card gives for `record_name`, where they differ:
  // the first line rewritten, or the property added or taken out.
  void replace_whole(const Names& names, std::string_view record_name, bool differ,
                     std::optional<std::size_t> place = {}, std::string_view extra_items = {}) {
    if (!differ) return;
    const std::vector<std::size_t> mine = lines_of(names);
    const std::vector<const CardLine*> theirs = record_lines(record_name);
    std::string value = theirs.empty() ? std::string() : theirs[0]->value;
    if (!extra_items.empty()) value += (value.empty() ? "" : ",") + std::string(extra_items);
    for (std::size_t k = value.empty() ? 0 : 1; k < mine.size(); ++k) drop(mine[k]);
    if (value.empty() || (mine.empty() && theirs.empty())) return;
    if (!mine.empty()) {
      rewrite(mine[0], value);
    } else {
      // KIND is vCard 4.0's; before it, Apple's property says the same.
      const std::size_t at = place ? *place : place_for(mine);
      const bool kind = record_name == "KIND" && version_at(at) != "4.0";
      insert(at, kind ? std::string_view("X-ADDRESSBOOKSERVER-KIND") : theirs[0]->head, value);
    }
  }

  // Items of a property that comes more than once: each the record held and no longer holds is
  // rewritten with one it holds now or taken out; a new one is added after the others. `forms`
  // gives what a card's line may stand as in the record.
  void replace_items(const Names& names, std::string_view record_name,
                     const std::vector<Item>& before, const std::vector<Item>& now,
                     const std::function<std::vector<Item>(std::size_t)>& forms,
                     bool is_phone = false) {
    if (before == now) return;
    const std::vector<std::size_t> mine = lines_of(names);
    const std::vector<const CardLine*> theirs = record_lines(record_name);
    std::vector<std::optional<Item>> line_form(mine.size());
    std::vector<bool> line_held(mine.size(), false);
    std::vector<std::size_t> held_line;  // of each item before, mine.size() for none
    // Each line is read once, however many items it is compared with.
    std::vector<std::optional<std::vector<Item>>> line_forms(mine.size());
    for (const Item& item : before) {
      std::size_t found = mine.size();
      for (std::size_t k = 0; k < mine.size() && found == mine.size(); ++k) {
        if (line_held[k]) continue;
        if (!line_forms[k]) line_forms[k] = forms(mine[k]);
        for (const Item& form : *line_forms[k])
          if (form.value == item.value) {
            found = k;
            line_form[k] = form;
            break;
          }
      }
      if (found < mine.size()) line_held[found] = true;
      held_line.push_back(found);
    }
    std::vector<bool> now_placed(now.size(), false);
    std::vector<std::size_t> freed;
    for (std::size_t b = 0; b < before.size(); ++b) {
      const std::size_t k = held_line[b];
      if (k == mine.size()) continue;
      std::size_t n = 0;
      while (n < now.size() && (now_placed[n] || now[n].value != before[b].value)) ++n;
      if (n == now.size()) {
        freed.push_back(k);
        continue;
      }
      now_placed[n] = true;
      // A phone of no kind here is of the kind its card gives it.
      if (is_phone && !now[n].label.empty() && now[n].label != line_form[k]->label &&
          n < theirs.size())
        rewrite(mine[k], without_tel_scheme(card_.lines[mine[k]].value),
                in_group(mine[k], theirs[n]->head));
    }
    std::size_t next_freed = 0;
    for (std::size_t n = 0; n < now.size() && n < theirs.size(); ++n) {
      if (now_placed[n]) continue;
      if (next_freed == freed.size()) {
        insert(place_for(mine), theirs[n]->head, theirs[n]->value);
        continue;
      }
      const std::size_t k = freed[next_freed++];
      const CardLine& line = card_.lines[mine[k]];
      if (is_phone && !now[n].label.empty() && now[n].label != line_form[k]->label)
        rewrite(mine[k], theirs[n]->value, in_group(mine[k], theirs[n]->head));
      else if (is_phone && equals_ignoring_case(std::string_view(line.value).substr(0, 4), "tel:"))
        rewrite(mine[k], tel_uri(theirs[n]->value));
      else
        rewrite(mine[k], theirs[n]->value);
    }
    for (; next_freed < freed.size(); ++next_freed) drop(mine[freed[next_freed]]);
  }

  // The one line of these properties the record took (the address among several) made what the
  // record gives now.
  void replace_taken(const Names& names, std::string_view record_name, bool differ,
                     const std::function<bool(std::size_t)>& is_taken) {
    if (!differ) return;
    const std::vector<std::size_t> mine = lines_of(names);
    const std::vector<const CardLine*> theirs = record_lines(record_name);
    std::optional<std::size_t> taken;
    for (const std::size_t i : mine)
      if (!taken && is_taken(i)) taken = i;
    if (!theirs.empty() && taken && card_.lines[*taken].name == record_name) {
      rewrite(*taken, theirs[0]->value);
      return;
    }
    if (!theirs.empty())
      insert(taken ? *taken : place_for(mine), theirs[0]->head, theirs[0]->value);
    if (taken) drop(*taken);
  }

  std::string merged() const {
    std::string out(bytes_.substr(0, card_.lines[0].begin));
    for (std::size_t i = 0; i < card_.lines.size(); ++i) {
      if (const auto added = inserted_.find(i); added != inserted_.end()) out += added->second;
      out += replaced_[i] ? std::string_view(*replaced_[i]) : line_bytes(i);
      const std::size_t next =
          i + 1 < card_.lines.size() ? card_.lines[i + 1].begin : bytes_.size();
      out += bytes_.substr(card_.lines[i].end, next - card_.lines[i].end);
    }
    return out;
  }

 private:
  std::string_view line_bytes(std::size_t i) const {
    return bytes_.substr(card_.lines[i].begin, card_.lines[i].end - card_.lines[i].begin);
  }
  void append_line(std::string& out, std::size_t i) const {
    out += line_bytes(i);
    if (!out.ends_with('\n') && !out.ends_with('\r')) out += "\r\n";
  }

  // A head of the record's card for a phone of another kind, put in the group of the card's line.
  // Apple's label of the group named the kind it had, and would still be read before TYPE: it goes.
  std::string in_group(std::size_t i, std::string_view head) {
    const CardLine& line = card_.lines[i];
    if (line.group.empty()) return std::string(head);
    for (std::size_t k = 0; k < card_.lines.size(); ++k)
      if (card_.lines[k].group == line.group && card_.lines[k].name == "X-ABLABEL") drop(k);
    return line.head.substr(0, line.group.size() + 1) + std::string(head);
  }

  // The number of a tel URI, for a head without the VALUE=uri that made it one.
  static std::string without_tel_scheme(std::string_view value) {
    return std::string(equals_ignoring_case(value.substr(0, 4), "tel:") ? value.substr(4) : value);
  }
  // A number as a tel URI holds it, for a line whose value is one: without blanks.
  static std::string tel_uri(std::string_view number) {
    std::string uri = "tel:";
    for (const char c : unescape_vcard_text(number)) uri += c == ' ' ? '-' : c;
    return uri;
  }

  // The version a line at `i` is read in: a VERSION line holds for the lines after it.
  std::string version_at(std::size_t i) const {
    for (std::size_t k = std::min(i, card_.lines.size()); k-- > 0;)
      if (card_.lines[k].name == "VERSION") return std::string(trim_blanks(card_.lines[k].value));
    return {};
  }

  std::string written(std::string_view head, std::string_view value,
                      std::string_view version) const {
    std::string line = version == "2.1"
                           ? version21_line(head, value)
                           : fold_vcard_line(std::string(head) + ":" + std::string(value));
    if (line_end_ != "\r\n")
      for (std::size_t at = line.find("\r\n"); at != std::string::npos;
           at = line.find("\r\n", at + line_end_.size()))
        line.replace(at, 2, line_end_);
    return line + line_end_;
  }

  std::string_view bytes_;
  CardLines card_, record_;
  std::vector<std::optional<std::string>> replaced_;
  std::map<std::size_t, std::string> inserted_;
  std::string line_end_;
  bool changed_ = false;
};

// The card's items that the record never held (a category the table has no code for, a nickname
// it had no room for), escaped and parted by commas, to stay beside the record's own.
std::string items_not_held(const std::vector<std::string>& items,
                           const std::function<bool(const std::string&)>& held) {
  std::string kept;
  for (const std::string& item : items) {
    if (held(item)) continue;
    if (!kept.empty()) kept += ',';
    kept += escape_vcard_text(item);
  }
  return kept;
}

// How many of the two records' comment lines read alike.
std::size_t same_lines(const NameRecord& a, const NameRecord& b) {
  std::size_t same = 0;
  for (std::size_t i = 0; i < a.text_lines.size() && i < b.text_lines.size(); ++i)
    if (before_trailing_blanks(a.text_lines[i]) == before_trailing_blanks(b.text_lines[i])) ++same;
  return same;
}

}  // namespace

std::string merged_card(std::string_view last_card, std::string_view record_card,
                        const LiveRecord& live, const CategoryTable& categories) {
  const ParsedContacts parsed = parse_vcard(last_card);
  std::optional<CardLines> card_lines = first_card_lines(last_card);
  std::optional<CardLines> record_lines = first_card_lines(record_card);
  if (parsed.error || parsed.contacts.size() != 1 || !card_lines || !record_lines ||
      parsed.contacts[0].kind == ContactKind::Group)
    return std::string(record_card);
  const Contact& card = parsed.contacts[0];
  // A record imported while a mobile's kind went into a comment line as well holds the card as
  // that fitting made it: what it had no room for then is no deletion now.
  const NameRecord plain = fit_contact(card, categories).record;
  const NameRecord with_kind_line =
      fit_contact(card, categories, OwnPhoneKind::InACommentLine).record;
  const Contact before = contact_of_record(
      same_lines(with_kind_line, live.record) > same_lines(plain, live.record) ? with_kind_line
                                                                               : plain,
      categories);
  const Contact now = contact_of_record(live.record, categories);
  Merge merge(last_card, std::move(*card_lines), std::move(*record_lines));

  const Names name_lines = {"FN", "N", "ORG", "X-CARDORO-KEY", "KIND", "X-ADDRESSBOOKSERVER-KIND"};
  const std::vector<std::size_t> names_at = merge.lines_of(name_lines);
  const std::size_t name_place = names_at.empty() ? merge.after_version() : names_at.back() + 1;
  merge.replace_whole({"KIND", "X-ADDRESSBOOKSERVER-KIND"}, "KIND", before.kind != now.kind,
                      name_place);
  merge.replace_whole({"FN"}, "FN", before.full_name != now.full_name, name_place);
  merge.replace_whole({"N"}, "N",
                      before.family_name != now.family_name || before.given_name != now.given_name,
                      name_place);
  merge.replace_whole({"ORG"}, "ORG", before.organization != now.organization, name_place);
  // A card without a key of its own gives a business or a notecard the key of its name: one
  // whose name changes here keeps its key only by naming it.
  const bool implicit_key_moves =
      merge.lines_of({"X-CARDORO-KEY"}).empty() &&
      (before.organization != now.organization || before.full_name != now.full_name);
  merge.replace_whole({"X-CARDORO-KEY"}, "X-CARDORO-KEY",
                      before.key != now.key || implicit_key_moves, name_place);

  const auto forms = [&](std::vector<std::string> Contact::*list) {
    return [&merge, &categories, list](std::size_t i) {
      return items_of(as_record_holds(merge.contact_of_line(i), categories).*list);
    };
  };
  // A phone the record took may be its own, in the phone field, or one in a comment line, where it
  // is spelt otherwise when it is long.
  const auto phone_forms = [&](std::size_t i) {
    Contact alone = merge.contact_of_line(i);
    std::vector<Item> found;
    if (alone.phones.empty()) return found;
    const std::string label = alone.phone_labels.empty() ? "" : alone.phone_labels[0];
    const Contact own = as_record_holds(alone, categories);
    if (!own.phones.empty()) found.push_back({own.phones[0], label});
    alone.phones.insert(alone.phones.begin(), "0");
    alone.phone_labels = {"", label};
    const Contact other = as_record_holds(alone, categories);
    if (other.phones.size() > 1) found.push_back({other.phones[1], label});
    return found;
  };
  merge.replace_items({"TEL"}, "TEL", items_of(before.phones, before.phone_labels),
                      items_of(now.phones, now.phone_labels), phone_forms, true);
  merge.replace_items({"EMAIL"}, "EMAIL", items_of(before.emails), items_of(now.emails),
                      forms(&Contact::emails));
  merge.replace_items({"URL"}, "URL", items_of(before.web_addresses), items_of(now.web_addresses),
                      forms(&Contact::web_addresses));
  merge.replace_items({"TITLE"}, "TITLE", items_of(before.titles), items_of(now.titles),
                      forms(&Contact::titles));
  merge.replace_whole({"BDAY"}, "BDAY", before.birthday != now.birthday);
  merge.replace_whole({"NICKNAME"}, "NICKNAME", before.nicknames != now.nicknames, {},
                      items_not_held(card.nicknames, [&](const std::string& nickname) {
                        Contact alone;
                        alone.nicknames = {nickname};
                        const Contact held = as_record_holds(alone, categories);
                        return !held.nicknames.empty() &&
                               std::find(before.nicknames.begin(), before.nicknames.end(),
                                         held.nicknames[0]) != before.nicknames.end();
                      }));
  merge.replace_taken({"ADR", "LABEL"}, "ADR", before.addresses != now.addresses,
                      [&](std::size_t i) {
                        const Contact alone = as_record_holds(merge.contact_of_line(i), categories);
                        return !before.addresses.empty() && !alone.addresses.empty() &&
                               alone.addresses[0] == before.addresses[0];
                      });
  merge.replace_whole({"NOTE"}, "NOTE", before.note_lines != now.note_lines);
  merge.replace_whole({"CATEGORIES"}, "CATEGORIES", before.categories != now.categories, {},
                      items_not_held(card.categories, [&](const std::string& category) {
                        Contact alone;
                        alone.categories = {category};
                        return !fit_contact(alone, categories).record.categories.empty();
                      }));
  merge.replace_whole({"X-CARDORO-RESORT"}, "X-CARDORO-RESORT", before.resort != now.resort);
  // A record without dates gives no REV: the card's stays.
  if (merge.changed() && !merge.record_lines("REV").empty())
    merge.replace_whole({"REV"}, "REV", true);
  return merge.merged();
}

}  // namespace cardoro
