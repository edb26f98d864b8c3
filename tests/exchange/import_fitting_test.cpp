// Contacts fitted into records: which kind of record, every field in code page 437 and cut to its
// width with a note of the cut, note lines wrapped, categories matched to the category table.
#include <gtest/gtest.h>

#include "exchange/record_contacts.hpp"
#include "exchange_fixture.hpp"
#include "text/cp437.hpp"
#include "text/text_fields.hpp"

namespace cardoro {
namespace {

using Lines = std::vector<std::string>;
using testing::exchange_categories;

// Gives hand-built contacts to fit_contact together with a category table and checks the
// FittedRecord that comes back; no names file is touched. The record holds what fitted, in code
// page 437, and the notes tell what was cut, moved into comment lines, left out, replaced or not
// found among the categories. The lists of notes are compared whole, so the wording and order of
// the notes are fixed here too, and an empty list means that nothing may be noted. Which fields
// and how many text lines a contact gets depends on the kind of record it becomes.
TEST(ImportFitting, EveryFieldIsCutToItsWidthAndTheCutNoted) {
  Contact contact;
  contact.family_name = "Abcdefghijklmnopqrstu";            // 21 letters; a last name has 17
  contact.given_name = "Mary-Elizabeth Anne-Catherine Jo";  // 32; a first name has 28
  // Only the marks go, not the digits between them: the 0 in parentheses stays. Without blanks and
  // parentheses the number is +440207946095812, still 16 characters, so the last two are cut.
  contact.phones = {"+44 (0)20 7946 0958 12"};
  // The address has five lines for three fields, so Norfolk and UK are the two left out. The empty
  // second line keeps its place, and the 32 characters of the first become 28.
  contact.addresses = {{"Flat 12, The Old Rectory Gardens", "", "Little Snoring", "Norfolk", "UK"},
                       {"2 Other Rd"}};
  contact.resort = "0123456789AB";
  const FittedRecord fitted = fit_contact(contact, exchange_categories());
  const NameRecord& r = fitted.record;
  EXPECT_EQ(r.record_type, "p");
  EXPECT_EQ(r.key, "Abcdefghijklmnopq");
  EXPECT_EQ(r.name, "Mary-Elizabeth Anne-Catherin");
  EXPECT_EQ(r.phone, "+4402079460958");
  EXPECT_EQ(r.address_lines,
            (std::array<std::string, 3>{"Flat 12, The Old Rectory Gar", "", "Little Snoring"}));
  EXPECT_EQ(r.resort, "0123456789");
  // The phone lost its marks as well, but where it is cut in the end only the cut is noted.
  EXPECT_EQ(fitted.notes.cut, (Lines{
                                  "last name cut to 17 characters",
                                  "first name cut to 28 characters",
                                  "phone cut to 14 characters",
                                  "address line 1 cut to 28 characters",
                                  "2 more address lines left out",
                                  "1 more address left out",
                                  "re-sort text cut to 10 characters",
                              }));
  EXPECT_TRUE(fitted.has_name);
  EXPECT_EQ(fitted.label, "Mary-Elizabeth Anne-Catherin Abcdefghijklmnopq");
}

TEST(ImportFitting, APhoneTooLongForItsFieldLosesItsMarksBeforeItIsCut) {
  // A phone is tried in stages against the 14 characters of its field: as written, then without
  // dots, hyphens and parentheses, then without blanks too, and only then cut. "+1 (555) 010-0199"
  // has 17 characters and exactly 14 after the second stage, so its blanks stay. "+44 (20)
  // 7946-0958" would still have 15 there and so loses its blanks. "030 1234.5678" has 13 and keeps
  // even its dot.
  const struct {
    const char* phone;
    const char* fitted;
    Lines cut;
  } cases[] = {
      // Its blanks stay where taking out the other marks is enough, and go where it is not.
      {"+1 617-555-0123",
       "+1 6175550123",
       {"phone written without its dots, hyphens and parentheses"}},
      {"+1 (555) 010-0199",
       "+1 555 0100199",
       {"phone written without its dots, hyphens and parentheses"}},
      {"+44 (20) 7946-0958",
       "+442079460958",
       {"phone written without its blanks, dots, hyphens and parentheses"}},
      {"+48 22 123 45 67",
       "+48221234567",
       {"phone written without its blanks, dots, hyphens and parentheses"}},
      {"030 1234.5678", "030 1234.5678", {}},
      {"+49 (0)30 1234 5678 90", "+4903012345678", {"phone cut to 14 characters"}},
  };
  for (const auto& c : cases) {
    const FittedRecord fitted =
        fit_contact({.family_name = "Lee", .phones = {c.phone}}, exchange_categories());
    EXPECT_EQ(fitted.record.phone, c.fitted) << c.phone;
    EXPECT_EQ(fitted.notes.cut, c.cut) << c.phone;
  }
}

// What a record has no field for goes into the free comment lines after the notes, an e-mail
// address as it is and each other field in its labelled form; what is too long for a line or finds
// none free is named as left out.
TEST(ImportFitting, FieldsWithoutAPlaceGoIntoFreeCommentLinesOrAreNamedAsLeftOut) {
  // A person has four comment lines, though text_lines has seven. The note takes the first, the
  // short e-mail address the second, and the long one the third and fourth, with a backslash where
  // it is broken. Nothing is free after that for the other fields.
  Contact contact{.family_name = "Lee",
                  .phones = {"555-0100", "+44 20 7946 0018", "+1 (555) 010-0199 4567890"},
                  .phone_labels = {"", "mobile", "fax"},
                  .note_lines = {"Met in Leeds"},
                  .emails = {"pat@example.org", "patricia.lee-hughes@example.org"},
                  .web_addresses = {"https://example.org"},
                  .titles = {"Engineer"},
                  .nicknames = {"Pat"},
                  .birthday = "1985-04-12"};
  const FittedRecord fitted = fit_contact(contact, exchange_categories());
  EXPECT_EQ(fitted.record.phone, "555-0100");
  EXPECT_EQ(fitted.record.text_lines,
            (std::array<std::string, 7>{"Met in Leeds", "pat@example.org",
                                        "patricia.lee-hughes@example.\\", "org", "", "", ""}));
  // An address broken over two lines is still noted in one piece.
  EXPECT_EQ(fitted.notes.into_comments,
            (Lines{"pat@example.org", "patricia.lee-hughes@example.org"}));
  // The first phone went into the phone field, so the list begins with the second. Each phone is
  // named with the label at its own index in phone_labels.
  EXPECT_EQ(fitted.notes.left_out, (Lines{"mobile +44 20 7946 0018 (no free comment line)",
                                          "fax +1 (555) 010-0199 4567890 (no free comment line)",
                                          "web https://example.org (no free comment line)",
                                          "birthday 1985-04-12 (no free comment line)",
                                          "title Engineer (no free comment line)",
                                          "nickname Pat (no free comment line)"}));
  EXPECT_TRUE(fitted.notes.cut.empty());

  // A notecard has no comment lines for them.
  contact.kind = ContactKind::Notecard;
  // A notecard takes its key from the full name when the contact has no key.
  contact.full_name = "Card";
  // For a notecard these fields are only counted, and in the cut notes instead of left_out. All
  // three phones count here, the first one too, as there is no phone field to take it.
  EXPECT_EQ(fit_contact(contact, exchange_categories()).notes.cut,
            (Lines{"3 phones left out", "2 e-mail addresses left out", "1 web address left out",
                   "1 birthday left out", "1 title left out", "1 nickname left out"}));
}

TEST(ImportFitting, NoteLinesWrapAtBlanksIntoTheCommentLines) {
  Contact contact;
  contact.family_name = "Lee";
  // The first note wraps to three lines, the empty one takes the fourth, and the long word needs
  // two more even though it has no blank to break at. That makes six lines for the four a person
  // has, hence the two left out.
  contact.note_lines = {"Met at the harvest fair in Millbrook; she grows lilacs and sells them", "",
                        "Averyveryverylongwordwithoutanyblankinit!"};
  const FittedRecord fitted = fit_contact(contact, exchange_categories());
  // The blank at which a line is broken belongs to neither line.
  EXPECT_EQ(fitted.record.text_lines,
            (std::array<std::string, 7>{"Met at the harvest fair in", "Millbrook; she grows lilacs",
                                        "and sells them", "", "", "", ""}));
  EXPECT_EQ(fitted.notes.cut, (Lines{"note cut to 4 lines (2 more left out)"}));
}

TEST(ImportFitting, TheKindComesFromTheFileElseFromTheNames) {
  // A kind given by the contact wins. Without one, a family name makes a person even beside an
  // organisation, an organisation without a person's name makes a business, and a full name alone
  // is a person whose last word becomes the key. A key with no name at all makes a business. The
  // key has 17 characters and the name 28, so one long business name is cut at a different place
  // in each.
  const struct {
    const char* what;
    Contact contact;
    const char* type;
    const char* key;
    const char* name;
  } cases[] = {
      {"a person's name",
       {.full_name = "Acme", .family_name = "Lee", .organization = "Acme"},
       "p",
       "Lee",
       ""},
      {"an organisation and no person's name",
       {.full_name = "Acme Ltd", .organization = "Acme"},
       "b",
       "Acme",
       "Acme"},
      {"a full name alone", {.full_name = "Ann Lee"}, "p", "Lee", "Ann"},
      {"a business's own key",
       {.kind = ContactKind::Business, .full_name = "Acme Ltd", .key = "ACME"},
       "b",
       "ACME",
       "Acme Ltd"},
      {"a business key made from a long name",
       {.kind = ContactKind::Business, .full_name = "International Widgets of Europe"},
       "b",
       "International Wid",
       "International Widgets of Eur"},
      {"a notecard",
       {.kind = ContactKind::Notecard, .full_name = "Printer codes"},
       "n",
       "Printer codes",
       ""},
      {"a key alone", {.key = "K1"}, "b", "K1", ""},
  };
  for (const auto& c : cases) {
    const FittedRecord fitted = fit_contact(c.contact, exchange_categories());
    EXPECT_EQ(fitted.record.record_type, c.type) << c.what;
    EXPECT_EQ(fitted.record.key, c.key) << c.what;
    EXPECT_EQ(fitted.record.name, c.name) << c.what;
    EXPECT_TRUE(fitted.has_name) << c.what;
  }
  // The key made from a business's name is not news; only fields the file gave are noted.
  EXPECT_EQ(fit_contact(cases[4].contact, exchange_categories()).notes.cut,
            (Lines{"business name cut to 28 characters"}));
}

// What a record has no field for is named in the summary, so that nothing goes missing unseen.
TEST(ImportFitting, ANameOrFirmWithoutAFieldIsNotedAsLeftOut) {
  // A person's record has no field for the organisation, and a business has one name, which the
  // organisation fills first. The full name of a business is noted as left out only if it would be
  // lost: not when it equals the name, blanks around it aside, and not when it is the key.
  const struct {
    const char* what;
    Contact contact;
    Lines cut;
  } cases[] = {
      {"a person at a firm",
       {.full_name = "Ann Lee", .family_name = "Lee", .given_name = "Ann", .organization = "Acme"},
       {"1 organisation left out"}},
      {"a person at no firm", {.full_name = "Ann Lee", .family_name = "Lee"}, {}},
      {"a firm with a person's full name",
       {.full_name = "Jean-Luc Picard", .organization = "Starfleet"},
       {"1 full name left out"}},
      {"a firm whose full name is its own", {.full_name = " Acme ", .organization = "Acme"}, {}},
      {"a firm of a full name alone", {.kind = ContactKind::Business, .full_name = "Acme Ltd"}, {}},
      {"a firm whose full name is its key",
       {.kind = ContactKind::Business, .full_name = "ACME", .organization = "Acme", .key = "ACME"},
       {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fit_contact(c.contact, exchange_categories()).notes.cut, c.cut) << c.what;
}

TEST(ImportFitting, ANotecardTakesSevenLinesAndNoPhoneOrAddress) {
  Contact contact;
  contact.kind = ContactKind::Notecard;
  contact.key = "Codes";
  // One line more than the seven a notecard holds; a person would keep four.
  contact.note_lines = {"1", "2", "3", "4", "5", "6", "7", "8"};
  contact.phones = {"555-0100"};
  const FittedRecord fitted = fit_contact(contact, exchange_categories());
  EXPECT_EQ(fitted.record.text_lines,
            (std::array<std::string, 7>{"1", "2", "3", "4", "5", "6", "7"}));
  EXPECT_EQ(fitted.record.phone, "");
  EXPECT_EQ(fitted.notes.cut, (Lines{"text cut to 7 lines (1 more left out)", "1 phone left out"}));
}

TEST(ImportFitting, AContactWithoutAnyNameIsNotAdded) {
  Contact contact;
  contact.phones = {"555-0100"};
  // A full name of blanks counts as none, and a phone alone does not make a record.
  contact.full_name = "   ";
  EXPECT_FALSE(fit_contact(contact, exchange_categories()).has_name);
}

TEST(ImportFitting, CategoriesAreMatchedByDescriptionThenLetterCaseThenCode) {
  CategoryTable table = exchange_categories();
  Contact contact;
  contact.family_name = "Lee";
  // Each entry is matched as a whole, so the comma in "WORK, CLIENTS" does not split it. "F" finds
  // the code that "Family" has already given and is not added a second time.
  contact.categories = {"Bücher", "WORK, CLIENTS", "X", "Family", "F", "Golf", "Codeless"};
  const FittedRecord fitted = fit_contact(contact, table);
  EXPECT_EQ(fitted.record.categories, "BWXF");
  EXPECT_EQ(fitted.notes.unknown_categories, (Lines{"Golf", "Codeless"}));
  EXPECT_TRUE(fitted.notes.cut.empty());
}

TEST(ImportFitting, ARecordTakesEightCategoriesAtMost) {
  CategoryTable table;
  for (int k = 1; k <= 10; ++k) {
    // The codes run from a for group 1 to j for group 10.
    table.code(k) = std::string(1, static_cast<char>('a' + k - 1));
    table.description(k) = "Group " + std::to_string(k);
  }
  Contact contact;
  contact.family_name = "Lee";
  // The groups are named from 10 down to 1, to show that the codes keep the contact's order and
  // not the table's. The first eight are j to c; b and a are left out.
  for (int k = 10; k >= 1; --k) contact.categories.push_back("Group " + std::to_string(k));
  const FittedRecord fitted = fit_contact(contact, table);
  EXPECT_EQ(fitted.record.categories, "jihgfedc");
  EXPECT_EQ(fitted.notes.cut, (Lines{"categories cut to 8 (2 more left out)"}));
}

TEST(ImportFitting, ReplacedLettersAreNotedWithTheField) {
  Contact contact;
  contact.full_name = "Paweł Łukasiewicz";
  contact.note_lines = {"Zażółć gęślą jaźń"};
  const FittedRecord fitted = fit_contact(contact, exchange_categories());
  // The record holds code page 437 bytes, so they are turned back into UTF-8 before they are
  // compared with the literals.
  EXPECT_EQ(cp437_to_utf8(fitted.record.key), "Lukasiewicz");
  EXPECT_EQ(cp437_to_utf8(fitted.record.name), "Pawel");
  EXPECT_EQ(cp437_to_utf8(strip_trailing_blanks(fitted.record.text_lines[0])), "Zazólc gesla jazn");
  // The last name is fitted before the first name, which puts Ł ahead of the ł of Paweł. The ł in
  // the note line is not noted again, and ó is missing because the code page has it.
  EXPECT_EQ(fitted.notes.replaced.noted, (std::vector<Replacement>{{"Ł", "L"},
                                                                   {"ł", "l"},
                                                                   {"ż", "z"},
                                                                   {"ć", "c"},
                                                                   {"ę", "e"},
                                                                   {"ś", "s"},
                                                                   {"ą", "a"},
                                                                   {"ź", "z"},
                                                                   {"ń", "n"}}));
}

}  // namespace
}  // namespace cardoro
