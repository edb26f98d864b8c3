#include "exchange/record_contacts.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <span>

#include "exchange/comment_lines.hpp"
#include "exchange/person_names.hpp"
#include "exchange/text_lines.hpp"
#include "state/record_layout.hpp"
#include "text/cp437.hpp"
#include "text/letter_case.hpp"
#include "text/plurals.hpp"
#include "text/text_fields.hpp"

namespace cardoro {

namespace {

// The field without its trailing blanks as UTF-8, into `out` over what it held, in its room.
void assign_utf8(std::string& out, std::string_view cp437) {
  out.clear();
  append_cp437_as_utf8(out, before_trailing_blanks(cp437));
}

// The first `count` lines as UTF-8 without their trailing blanks, and without the empty lines at
// their end, into `out` over the lines it held.
template <typename Lines>
void assign_utf8_lines(std::vector<std::string>& out, const Lines& lines, std::size_t count) {
  std::size_t used = std::min(count, lines.size());
  while (used > 0 && before_trailing_blanks(lines[used - 1]).empty()) --used;
  out.resize(used);
  for (std::size_t i = 0; i < used; ++i) assign_utf8(out[i], lines[i]);
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

int two_digits(std::string_view text, std::size_t at) {
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

// A stamp MMDDYY as YYYY-MM-DD; empty for a stamp that is not a date.
std::string iso_date(std::string_view stamp) {
  if (stamp.size() < 6) return {};
  for (std::size_t i = 0; i < 6; ++i)
    if (!is_digit(stamp[i])) return {};
  const int month = two_digits(stamp, 0), day = two_digits(stamp, 2), year = two_digits(stamp, 4);
  if (month < 1 || month > 12 || day < 1 || day > 31) return {};
  // The stamp's own digits, in the other order.
  std::string date = year >= 70 ? "19" : "20";
  date.append(stamp.substr(4, 2)).append(1, '-').append(stamp.substr(0, 2)).append(1, '-');
  return date.append(stamp.substr(2, 2));
}

void assign_category_names(std::vector<std::string>& names, std::string_view codes,
                           const CategoryTable& table) {
  names.resize(codes.size());
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const std::string_view code = codes.substr(i, 1);
    std::string_view name = code;
    for (int k = 1; k <= category_count; ++k)
      if (table.code(k) == code && !table.description(k).empty()) {
        name = table.description(k);
        break;
      }
    names[i].clear();
    append_cp437_as_utf8(names[i], name);
  }
}

// The labelled lines and the bare e-mail addresses among the note lines (the comment lines) into
// their fields; the rest stay.
void take_comment_lines(Contact& contact) {
  std::vector<std::string>& lines = contact.note_lines;
  // Of several birthday lines, the last is the birthday.
  std::size_t birthday = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::optional<LabelledLine> labelled = read_comment_line(lines[i]);
    if (labelled && labelled->label->field == CommentField::Birthday) birthday = i;
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (std::optional<BareAddress> bare =
            read_bare_address(std::span<const std::string>(lines).subspan(i))) {
      contact.emails.push_back(std::move(bare->address));
      i += bare->line_count - 1;
      continue;
    }
    std::optional<LabelledLine> labelled = read_comment_line(lines[i]);
    if (!labelled || (labelled->label->field == CommentField::Birthday && i != birthday)) {
      if (kept != i) std::swap(lines[kept], lines[i]);
      ++kept;
      continue;
    }
    std::string value = std::move(labelled->value);
    switch (labelled->label->field) {
      case CommentField::Email:
        contact.emails.push_back(std::move(value));
        break;
      case CommentField::Phone:
        contact.phone_labels.resize(contact.phones.size());
        contact.phones.push_back(std::move(value));
        contact.phone_labels.emplace_back(
            labelled->label->label == comment_label(CommentField::Phone) ? ""
                                                                         : labelled->label->label);
        break;
      case CommentField::Web:
        contact.web_addresses.push_back(std::move(value));
        break;
      case CommentField::Birthday:
        contact.birthday = std::move(value);
        break;
      case CommentField::Title:
        contact.titles.push_back(std::move(value));
        break;
      case CommentField::Nickname:
        contact.nicknames.push_back(std::move(value));
        break;
    }
  }
  lines.resize(kept);
}

// A phone without the marks that only make it easier to read: its dots, hyphens and parentheses,
// and its blanks too unless `keep_blanks`.
std::string squeezed_phone(std::string_view phone, bool keep_blanks = false) {
  std::string out;
  for (char c : phone)
    if ((c != ' ' || keep_blanks) && c != '.' && c != '-' && c != '(' && c != ')') out += c;
  return out;
}

// A number as a tel URI gives it ("+1-418-656-9254;ext=102"), its extension apart: the rest of
// the URI's parameters, if any, stay with the number.
struct PhoneExtension {
  std::string number, extension;
};

PhoneExtension extension_of(std::string_view phone) {
  const std::string lowered = ascii_lower(phone);
  const std::size_t at = lowered.find(";ext=");
  if (at == std::string::npos) return {std::string(phone), {}};
  const std::size_t end = std::min(phone.find(';', at + 1), phone.size());
  return {std::string(phone.substr(0, at)) + std::string(phone.substr(end)),
          std::string(trim_blanks(phone.substr(at + 5, end - at - 5)))};
}

// The number with its extension as people write it: "+1-418-656-9254 x102".
std::string with_extension(std::string_view number, std::string_view extension) {
  return extension.empty() ? std::string(number)
                           : std::string(number) + " x" + std::string(extension);
}

bool has_text(std::string_view text) {
  return !trim_blanks(text).empty();
}

// Puts text into fields, keeping notes of what did not fit.
class Fitter {
 public:
  // Holds a reference, so the notes must outlive the Fitter.
  explicit Fitter(FitNotes& notes) : notes_(notes) {}

  std::string text(std::string_view utf8, std::size_t width, std::string_view field) {
    // Widths count code page bytes, so the text is converted before it is measured: one Cyrillic
    // letter may turn into several Latin ones. cut() leaves its verdict in cut_, which must be
    // read before the next call to it.
    std::string text = cut(utf8, width);
    if (cut_) notes_.cut.push_back(std::string(field) + " cut to " + plural(width, "character"));
    return text;
  }

  // For a field made from another one, whose cutting is no news.
  std::string quietly(std::string_view utf8, std::size_t width) { return cut(utf8, width); }

  // The lines wrapped at blanks to `width`, at most `count` of them.
  std::vector<std::string> lines(const std::vector<std::string>& utf8_lines, std::size_t width,
                                 std::size_t count, std::string_view what) {
    std::vector<std::string> lines;
    // An empty line comes out of wrap() as one empty line, so gaps between paragraphs survive.
    // Empty lines at the end are dropped before the count, so they are not reported as left out.
    for (const std::string& line : utf8_lines) wrap(cp437(line), width, lines);
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    if (lines.size() > count) {
      notes_.cut.push_back(std::string(what) + " cut to " + plural(count, "line") + " (" +
                           std::to_string(lines.size() - count) + " more left out)");
      lines.resize(count);
    }
    return lines;
  }

  // A phone cut only when it is still too long without its blanks and marks; an extension that
  // does not fit even so is left out whole rather than cut into.
  std::string phone(std::string_view utf8) {
    const PhoneExtension parts = extension_of(utf8);
    if (!parts.extension.empty()) {
      const std::string written = cp437(with_extension(parts.number, parts.extension));
      if (written.size() <= phone_length) return written;
      if (std::optional<std::string> squeezed =
              squeezed_to_fit(cp437(parts.number), " x" + cp437(parts.extension)))
        return *squeezed;
      notes_.no_place.push_back("phone extension left out");
      return phone(parts.number);
    }
    const std::string number = cp437(utf8);
    if (number.size() <= phone_length) return number;
    if (std::optional<std::string> squeezed = squeezed_to_fit(number, "")) return *squeezed;
    notes_.cut.push_back("phone cut to " + plural(phone_length, "character"));
    return squeezed_phone(number).substr(0, phone_length);
  }

  // The number, then `tail`, in the phone field with as few marks taken out as make it fit: its
  // blanks stay when taking out its dots, hyphens and parentheses is enough.
  std::optional<std::string> squeezed_to_fit(std::string_view number, std::string_view tail) {
    for (const bool keep_blanks : {true, false}) {
      const std::string squeezed = squeezed_phone(number, keep_blanks) + std::string(tail);
      if (squeezed.size() > phone_length) continue;
      notes_.cut.push_back(keep_blanks
                               ? "phone written without its dots, hyphens and parentheses"
                               : "phone written without its blanks, dots, hyphens and parentheses");
      return squeezed;
    }
    return std::nullopt;
  }

  // An e-mail address into the next free lines: without its label where it can be read back so,
  // which leaves it the whole line and the lines after it.
  void email(std::string_view utf8, std::vector<std::string>& lines, std::size_t count) {
    const std::string value = cp437(trim_blanks(utf8));
    if (!is_bare_email_address(value)) {
      comment(comment_label(CommentField::Email), utf8, false, lines, count);
      return;
    }
    const std::vector<std::string> taken = bare_address_lines(value, text_line_length);
    const std::string shown =
        std::string(comment_label(CommentField::Email)) + " " + cp437_to_utf8(value);
    if (taken.size() > count)
      notes_.left_out.push_back(shown + " (too long for the comment lines)");
    else if (lines.size() >= count)
      notes_.left_out.push_back(shown + " (no free comment line)");
    else if (lines.size() + taken.size() > count)
      notes_.left_out.push_back(shown + " (not enough free comment lines)");
    else {
      lines.insert(lines.end(), taken.begin(), taken.end());
      notes_.into_comments.push_back(cp437_to_utf8(value));
    }
  }

  // A field a record lacks into the next free one of `lines`, in its labelled form.
  void comment(std::string_view label, std::string_view utf8, bool is_phone,
               std::vector<std::string>& lines, std::size_t count) {
    const PhoneExtension parts =
        is_phone ? extension_of(utf8) : PhoneExtension{std::string(utf8), {}};
    const std::string value = cp437(trim_blanks(with_extension(parts.number, parts.extension)));
    if (value.empty()) return;
    std::string line = utf8_to_cp437(comment_line(label, "")) + value;
    if (is_phone && line.size() > text_line_length)
      line = utf8_to_cp437(comment_line(label, "")) + squeezed_phone(value);
    const std::string shown = std::string(label) + " " + cp437_to_utf8(value);
    if (line.size() > text_line_length)
      notes_.left_out.push_back(shown + " (too long for a comment line)");
    else if (lines.size() >= count)
      notes_.left_out.push_back(shown + " (no free comment line)");
    else {
      lines.push_back(line);
      notes_.into_comments.push_back(cp437_to_utf8(line));
    }
  }

  // A count of 0 adds no note, so callers can pass the size of a list without testing it.
  void left_out(std::size_t count, std::string_view thing) {
    if (count > 0) notes_.cut.push_back(plural(count, thing) + " left out");
  }

 private:
  std::string cp437(std::string_view utf8) {
    // Blanks are stripped after the conversion, because a tab or a no-break space at the end turns
    // into a blank only there.
    return strip_trailing_blanks(to_cp437(utf8, &notes_.replaced));
  }

  std::string cut(std::string_view utf8, std::size_t width) {
    std::string text = cp437(utf8);
    cut_ = text.size() > width;
    // The cut may fall just after a blank, so blanks are stripped again: "Anna Maria" at width 5
    // gives "Anna", not "Anna ".
    if (cut_) text = strip_trailing_blanks(std::string_view(text).substr(0, width));
    return text;
  }

  // At the last blank that leaves a piece of at most `width`; a word longer than that is cut.
  static void wrap(std::string_view line, std::size_t width, std::vector<std::string>& lines) {
    while (line.size() > width) {
      // The search starts at index width, one past the longest piece, so words that exactly fill
      // the width stay together: "one two three" at width 7 breaks at the blank at index 7 into
      // "one two" and "three".
      const std::size_t blank = line.rfind(' ', width);
      // A blank at index 0 would give an empty piece, so it counts as no blank, and the line is
      // cut hard: "abcdefgh" at width 5 gives "abcde" and "fgh".
      if (blank == std::string_view::npos || blank == 0) {
        lines.emplace_back(line.substr(0, width));
        line.remove_prefix(width);
      } else {
        lines.push_back(strip_trailing_blanks(line.substr(0, blank)));
        // The whole run of blanks at the break is skipped, so the next piece starts with a word.
        // If nothing but blanks follows, the search gives npos and the minimum takes the rest of
        // the line.
        line.remove_prefix(std::min(line.find_first_not_of(' ', blank), line.size()));
      }
    }
    lines.emplace_back(line);
  }

  FitNotes& notes_;
  // Whether the latest call of cut() shortened its text.
  bool cut_ = false;
};

// An explicit kind wins. Otherwise the order of the tests decides: a contact with a given name and
// an organisation is a person, while one with an organisation and only a full name is a business.
// A contact with none of these texts counts as a person.
ContactKind decided_kind(const Contact& contact) {
  if (contact.kind != ContactKind::Unknown) return contact.kind;
  if (has_text(contact.family_name) || has_text(contact.given_name)) return ContactKind::Person;
  if (has_text(contact.organization)) return ContactKind::Business;
  if (has_text(contact.full_name)) return ContactKind::Person;
  if (has_text(contact.key)) return ContactKind::Business;
  return ContactKind::Person;
}

// The first of a category's descriptions that matches: exactly, then in any letter case; then a
// code.
int matching_category(const std::string& name, const CategoryTable& table) {
  // Each rule gets a pass of its own over the table, so an exact match in a later category beats
  // one that differs in letter case in an earlier category. The result is the category's number
  // from 1, or 0 for no match.
  for (int k = 1; k <= category_count; ++k)
    if (!table.description(k).empty() && table.description(k) == name) return k;
  for (int k = 1; k <= category_count; ++k)
    if (!table.description(k).empty() && ascii_lower(table.description(k)) == ascii_lower(name))
      return k;
  for (int k = 1; k <= category_count; ++k)
    if (!table.code(k).empty() && table.code(k) == name) return k;
  return 0;
}

std::string category_codes(const Contact& contact, const CategoryTable& table, FitNotes& notes) {
  std::string codes;
  std::size_t beyond = 0;
  for (const std::string& category : contact.categories) {
    // The table is in code page 437, so the name is converted before comparing. No list of
    // replacements is passed, so letters replaced here do not appear in the notes.
    const std::string name = strip_trailing_blanks(to_cp437(trim_blanks(category)));
    const int k = matching_category(name, table);
    // A category without a code cannot be given to a record.
    if (k == 0 || table.code(k).empty()) {
      if (notes.unknown_categories.size() < max_noted_categories)
        notes.unknown_categories.push_back(cp437_to_utf8(name));
      else
        ++notes.more_unknown_categories;
      continue;
    }
    const char code = table.code(k)[0];
    // Tested before the length, so a category repeated in the contact neither takes a second place
    // nor counts as left out.
    if (codes.find(code) != std::string::npos) continue;
    if (codes.size() == record_category_length)
      ++beyond;
    else
      codes += code;
  }
  if (beyond > 0)
    notes.cut.push_back("categories cut to " + std::to_string(record_category_length) + " (" +
                        std::to_string(beyond) + " more left out)");
  return codes;
}

// A header may name thousands of columns a record has no place for: the summary names a few.
void note_unplaced(const std::vector<std::string>& unplaced, FitNotes& notes) {
  // The map counts, while order keeps the sequence in which things were first met, which the
  // sorted map would lose. "Fax", "Pager", "Fax" gives "Fax left out (2 of them)" and then "Pager
  // left out".
  std::vector<std::string> order;
  std::map<std::string, std::size_t> counts;
  for (const std::string& what : unplaced)
    if (counts[what]++ == 0) order.push_back(what);
  for (const std::string& what : order) {
    // Past the limit each different thing adds 1, however often it occurred.
    if (notes.no_place.size() == max_noted_unplaced) {
      ++notes.more_no_place;
      continue;
    }
    const std::size_t count = counts[what];
    notes.no_place.push_back(what + " left out" +
                             (count > 1 ? " (" + std::to_string(count) + " of them)" : ""));
  }
}

// A labelled phone line of the record's own number gives that number its kind: the contact has
// the number once, first, as the line writes it (the field may hold it without its blanks), with
// the line's kind.
void fold_kind_into_own_phone(Contact& contact) {
  // Undoes what fit_contact does with a first phone of a kind such as mobile, which it writes both
  // to the phone field and to a comment line. Without this the number would appear twice in the
  // contact. The labels are compared in size because both lists are indexed together below.
  if (contact.phones.size() < 2 || contact.phone_labels.size() != contact.phones.size()) return;
  for (std::size_t i = 1; i < contact.phones.size(); ++i) {
    if (squeezed_phone(contact.phones[i]) != squeezed_phone(contact.phones[0])) continue;
    contact.phones[0] = contact.phones[i];
    contact.phone_labels[0] = contact.phone_labels[i];
    // Both lists lose the same index, so numbers and kinds stay paired. The return ends the loop
    // after the first match, as later indexes have shifted.
    contact.phones.erase(contact.phones.begin() + static_cast<std::ptrdiff_t>(i));
    contact.phone_labels.erase(contact.phone_labels.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

}  // namespace

Contact contact_of_record(const NameRecord& record, const CategoryTable& categories) {
  Contact contact;
  contact_of_record(record, categories, contact);
  return contact;
}

void contact_of_record(const NameRecord& record, const CategoryTable& categories,
                       Contact& contact) {
  contact.line = 0;
  for (std::string* text : {&contact.full_name, &contact.family_name, &contact.given_name,
                            &contact.organization, &contact.key, &contact.birthday, &contact.uid})
    text->clear();
  for (std::vector<std::string>* list :
       {&contact.phones, &contact.phone_labels, &contact.emails, &contact.web_addresses,
        &contact.titles, &contact.nicknames, &contact.unplaced})
    list->clear();
  if (is_notecard(record)) {
    contact.kind = ContactKind::Notecard;
    assign_utf8(contact.key, record.key);
    contact.full_name = contact.key;
    contact.addresses.clear();
    assign_utf8_lines(contact.note_lines, record.text_lines, notecard_line_count);
  } else {
    if (!record.phone.empty()) assign_utf8(contact.phones.emplace_back(), record.phone);
    // The address's lines are kept from the contact before, in their room.
    contact.addresses.resize(1);
    assign_utf8_lines(contact.addresses[0], record.address_lines, address_line_count);
    if (contact.addresses[0].empty()) contact.addresses.clear();
    assign_utf8_lines(contact.note_lines, record.text_lines, comment_line_count);
    take_comment_lines(contact);
    fold_kind_into_own_phone(contact);
    if (is_business(record)) {
      contact.kind = ContactKind::Business;
      assign_utf8(contact.organization, record.name);
      assign_utf8(contact.key, record.key);
      contact.full_name = contact.organization.empty() ? contact.key : contact.organization;
    } else {
      contact.kind = ContactKind::Person;
      assign_utf8(contact.family_name, record.key);
      assign_utf8(contact.given_name, record.name);
      // A first name typed with a leading blank (which only shapes the index key) is shown
      // without it.
      const std::string_view first = trim_blanks(contact.given_name);
      if (first.empty() || contact.family_name.empty()) {
        contact.full_name = first.empty() ? std::string_view(contact.family_name) : first;
      } else {
        contact.full_name.append(first).append(1, ' ').append(contact.family_name);
      }
    }
  }
  assign_category_names(contact.categories, record.categories, categories);
  assign_utf8(contact.resort, record.resort);
  contact.added = iso_date(record.date_added);
  contact.changed.clear();
  if (!record.date_changed.starts_with("99")) contact.changed = iso_date(record.date_changed);
}

FittedRecord fit_contact(const Contact& contact, const CategoryTable& categories,
                         OwnPhoneKind own_phone_kind) {
  FittedRecord fitted;
  fitted.line = contact.line;
  NameRecord& record = fitted.record;
  Fitter fit(fitted.notes);
  const ContactKind kind = decided_kind(contact);

  if (kind == ContactKind::Person) {
    const PersonName name = person_name(contact);
    record.record_type = "p";
    record.key = fit.text(name.last, index_key_length, "last name");
    record.name = fit.text(name.first, name_length, "first name");
    // A personal record has no field for the firm a person works for.
    fit.left_out(has_text(contact.organization) ? 1 : 0, "organisation");
  } else if (kind == ContactKind::Business) {
    record.record_type = "b";
    const std::string& name =
        has_text(contact.organization) ? contact.organization : contact.full_name;
    record.name = fit.text(name, name_length, "business name");
    record.key = has_text(contact.key) ? fit.text(contact.key, index_key_length, "key")
                                       : fit.quietly(trim_blanks(name), index_key_length);
    // A full name beside the firm's own (a person at the firm, a longer form of its name) has
    // no field of its own either.
    const std::string_view full_name = trim_blanks(contact.full_name);
    fit.left_out(!full_name.empty() && full_name != trim_blanks(name) &&
                         full_name != trim_blanks(contact.key)
                     ? 1
                     : 0,
                 "full name");
  } else {
    record.record_type = "n";
    record.key =
        fit.text(has_text(contact.key) ? contact.key : contact.full_name, index_key_length, "key");
  }

  std::vector<std::string> lines;
  if (kind == ContactKind::Notecard) {
    lines = fit.lines(contact.note_lines, text_line_length, notecard_line_count, "text");
    fit.left_out(contact.phones.size(), "phone");
    fit.left_out(contact.addresses.size(), "address");
    fit.left_out(contact.emails.size(), "e-mail address");
    fit.left_out(contact.web_addresses.size(), "web address");
    fit.left_out(contact.birthday.empty() ? 0 : 1, "birthday");
    fit.left_out(contact.titles.size(), "title");
    fit.left_out(contact.nicknames.size(), "nickname");
  } else {
    lines = fit.lines(contact.note_lines, text_line_length, comment_line_count, "note");
    const auto phone_label = [&](std::size_t i) -> std::string_view {
      if (i < contact.phone_labels.size()) return contact.phone_labels[i];
      return {};
    };
    // The first phone is the record's phone, whatever its kind, since that is the one the screens,
    // the lists and the labels show. Where no card keeps the kind of one such as a mobile, a
    // labelled comment line keeps it as well, which the export folds back into it.
    const bool has_own_phone =
        !contact.phones.empty() &&
        (own_phone_kind == OwnPhoneKind::KeptByTheCard || is_own_phone_label(phone_label(0)));
    if (!contact.phones.empty()) record.phone = fit.phone(contact.phones[0]);
    const auto comment = [&](std::string_view label, std::string_view value, bool is_phone) {
      fit.comment(label, value, is_phone, lines, comment_line_count);
    };
    for (const std::string& email : contact.emails) fit.email(email, lines, comment_line_count);
    for (std::size_t i = has_own_phone ? 1 : 0; i < contact.phones.size(); ++i)
      comment(phone_comment_label(phone_label(i)), contact.phones[i], true);
    for (const std::string& web : contact.web_addresses)
      comment(comment_label(CommentField::Web), web, false);
    if (!contact.birthday.empty())
      comment(comment_label(CommentField::Birthday), contact.birthday, false);
    for (const std::string& title : contact.titles)
      comment(comment_label(CommentField::Title), title, false);
    for (const std::string& nickname : contact.nicknames)
      comment(comment_label(CommentField::Nickname), nickname, false);
    if (!contact.addresses.empty()) {
      const std::vector<std::string>& address = contact.addresses[0];
      for (std::size_t i = 0; i < address_line_count && i < address.size(); ++i)
        record.address_lines[i] =
            fit.text(address[i], address_line_length, "address line " + std::to_string(i + 1));
      if (address.size() > address_line_count)
        fit.left_out(address.size() - address_line_count, "more address line");
      fit.left_out(contact.addresses.size() - 1, "more address");
    }
  }
  for (std::size_t i = 0; i < lines.size(); ++i) record.text_lines[i] = lines[i];
  record.categories = category_codes(contact, categories, fitted.notes);
  note_unplaced(contact.unplaced, fitted.notes);
  record.resort = fit.text(contact.resort, resort_length, "re-sort text");

  fitted.has_name = !record.key.empty() || !record.name.empty();
  if (is_personal(record))
    fitted.label = cp437_to_utf8(record.name.empty() ? record.key : record.name + " " + record.key);
  else
    fitted.label = cp437_to_utf8(record.name.empty() ? record.key : record.name);
  return fitted;
}

}  // namespace cardoro
