// Records of the names file as contacts, and contacts fitted into records.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "exchange/contact.hpp"
#include "exchange/nearest_letters.hpp"
#include "state/state.hpp"

namespace cardoro {

// The contact of a live record, its text in UTF-8: a person's last and first names, a business's
// name and key, a notecard's key and seven lines; phone, address and comment lines without their
// trailing blanks or trailing empty lines; each category code as its description in the table
// (or as the code itself when the description is empty or the code is not in the table); the
// dates as YYYY-MM-DD, two-digit years 70..99 in the 1900s and 00..69 in the 2000s. A comment
// line of a labelled form (comment_lines.hpp) is the e-mail address, phone, web address, title
// or nickname it names, not a note line; of several birthday lines, the last is the birthday and
// the others stay note lines (an import puts the birthday after the notes, so it stays the last).
// A phone line of the record's own number gives that phone its kind rather than a second phone.
Contact contact_of_record(const NameRecord& record, const CategoryTable& categories);
// The same into `contact`, over what it held: the texts of one contact after another are made in
// the room of those before, which spares an export of many records the making of their strings.
void contact_of_record(const NameRecord& record, const CategoryTable& categories, Contact& contact);

// What fitting one contact into a record did to it, for the import's summary.
struct FitNotes {
  std::vector<std::string> cut;  // "address line 1 cut to 28 characters", "1 more address left out"
  // The comment lines made from fields a record lacks, as UTF-8: "mobile: +44 20 7946 0018", or
  // an e-mail address as it is.
  std::vector<std::string> into_comments;
  // Those that did not go into one, and why: "e-mail pat@example.org (no free comment line)".
  std::vector<std::string> left_out;
  // What the contact held that no field and no labelled comment line takes, each named once:
  // "photo left out", "column \"Spouse\" left out", "IMPP left out (2 of them)"; the first
  // max_noted_unplaced of them, and how many more.
  std::vector<std::string> no_place;
  std::size_t more_no_place = 0;
  Replacements replaced;
  // In code page 437 letters, as UTF-8; the first max_noted_categories of them, and how many more.
  std::vector<std::string> unknown_categories;
  std::size_t more_unknown_categories = 0;
};

inline constexpr std::size_t max_noted_categories = 16;
inline constexpr std::size_t max_noted_unplaced = 16;

struct FittedRecord {
  std::size_t line = 0;  // where the contact begins in its file
  // record_type, key, name, phone, address_lines, text_lines, categories and resort; no dates.
  NameRecord record;
  std::string label;      // the record's name as UTF-8, to show in the summary
  bool has_name = false;  // false: nothing to know the record by; it is not added
  FitNotes notes;
};

// Where the first phone's kind is kept when it is neither home nor work, such as a mobile.
enum class OwnPhoneKind {
  // The card it came from stays in the sync folder, and the record's changes go out into it.
  KeptByTheCard,
  // Also in a labelled comment line, which the export folds back into the phone: an export of the
  // names file has no card to start from.
  InACommentLine,
};

// A person (from N, else FN; see person_name), a business (ORG, else FN; the key it carries, else
// its name) or a notecard (the key it carries, else FN); a contact that does not say which is a
// person when it has a person's name, else a business when it has an organisation. Every field
// goes into code page 437 (to_cp437) and is cut to its width; note lines longer than a comment
// line wrap at blanks; category names are matched to the table by description, then by
// description in any letter case, then by code. A phone longer than its field first loses its
// dots, hyphens and parentheses, then its blanks only if it must. The first phone goes into the
// phone field; when it is of a kind other than home or work (is_own_phone_label) and
// `own_phone_kind` asks for it, it also takes a labelled comment line, which keeps its kind. After
// the note lines, each e-mail address, other phone, web address, birthday, title and nickname takes
// a free comment line of its own in its labelled form; one that is too long for a line, or finds
// none free, is left out and noted. What the contact holds beyond those (Contact::unplaced) is
// named as left out.
FittedRecord fit_contact(const Contact& contact, const CategoryTable& categories,
                         OwnPhoneKind own_phone_kind = OwnPhoneKind::KeptByTheCard);

}  // namespace cardoro
