// The vCard file written for a names file, byte for byte as worked out from RFC 6350 by hand.
#include <gtest/gtest.h>

#include "exchange/record_contacts.hpp"
#include "exchange/vcard_writer.hpp"
#include "exchange_fixture.hpp"

namespace cardoro {
namespace {

using testing::deleted_slot;
using testing::ExchangeNamesFile;
using testing::three_kinds;

// Labelled comment lines are the properties they name, not note lines; a town line of a common
// form is the address's locality, region and code.
TEST(VcardExport, LabelledCommentLinesAndTownLinesBecomeTheirOwnProperties) {
  ExchangeNamesFile names;
  names.install(testing::labelled_slots(), testing::full_width_categories());
  // In these literals \\n is a backslash and an n, the escaped line break inside a value, while
  // \r\n ends a line of the file. The first ADR is cut after "Springfi" because that makes 75
  // octets: 6 for "ADR:;;", 61 for the street with its semicolon and 8 for the town so far. The
  // blank that opens the next line marks the fold and is no part of the town. In CATEGORIES a bare
  // comma parts two names; an escaped one belongs to a name.
  const std::string expected =
      "BEGIN:VCARD\r\n"
      "VERSION:4.0\r\n"
      "KIND:individual\r\n"
      "UID:cardoro-5f0c2a9e41b7d3a86e19c04b7a2d58f3-1-122126\r\n"
      "FN:Annabel Marguerite Josephine Abernathy-Wolfe-K\r\n"
      "N:Abernathy-Wolfe-K;Annabel Marguerite Josephine;;;\r\n"
      "TEL:+1 555 0100 22\r\n"
      "TEL;TYPE=cell:+44 20 7946 0018\r\n"
      "TEL;TYPE=fax:+1 555 0100 2233 44556\r\n"
      "EMAIL:annabel.lee@examp.org\r\n"
      "ADR:;;1234 North Cherry Blossom Ln\\nApartment 56\\, Building C\\, 7F;Springfi\r\n"
      " eld;IL;62701-1234;\r\n"
      "NOTE:Sings in the choir\\; \\\\ and \\,\r\n"
      "CATEGORIES:Family,Work\\, clients\r\n"
      "X-CARDORO-RESORT:AW-0000001\r\n"
      "REV:20261221T000000\r\n"
      "X-CARDORO-ADDED:20261221\r\n"
      "END:VCARD\r\n"
      "BEGIN:VCARD\r\n"
      "VERSION:4.0\r\n"
      "KIND:org\r\n"
      "UID:cardoro-5f0c2a9e41b7d3a86e19c04b7a2d58f3-2-122126\r\n"
      "FN:Åkesson & Söner Aktiebolaget\r\n"
      "ORG:Åkesson & Söner Aktiebolaget\r\n"
      "X-CARDORO-KEY:Åkesson & Söner A\r\n"
      "TEL:08-123 456 78\r\n"
      "TEL;TYPE=work:+46 8 123 456 79\r\n"
      "TEL:08-765 43 21\r\n"
      "EMAIL:info@akesson.example\r\n"
      "URL:https://akesson.example\r\n"
      // An empty line before the town line keeps the lines whole: the import would close it up.
      "ADR:;;Storgatan 12\\n\\n11122 Stockholm;;;;\r\n"
      "CATEGORIES:Golf\r\n"
      "REV:20261221T000000\r\n"
      "X-CARDORO-ADDED:20261221\r\n"
      "END:VCARD\r\n"
      "BEGIN:VCARD\r\n"
      "VERSION:4.0\r\n"
      "KIND:individual\r\n"
      "UID:cardoro-5f0c2a9e41b7d3a86e19c04b7a2d58f3-3-122126\r\n"
      "FN:Pat Lee\r\n"
      "N:Lee;Pat;;;\r\n"
      "BDAY:--1224\r\n"
      "TITLE:Chief Engineer\r\n"
      "NICKNAME:Patty\r\n"
      "ADR:;;Hauptstraße 5;Berlin;;10115;\r\n"
      "NOTE:birthday: 1985-04-12\r\n"
      "REV:20261221T000000\r\n"
      "X-CARDORO-ADDED:20261221\r\n"
      "END:VCARD\r\n";
  // The whole text is compared as one string, so the order of the properties and the line end
  // after the last END:VCARD count as much as the values.
  EXPECT_EQ(export_names_file(names.h.state, ExchangeFormat::Vcard), expected);
}

// The org and notecard cards carry X-CARDORO-KEY. The individual card does without it, because a
// person's key is the last name, which N already holds.
TEST(VcardExport, WritesEachLiveRecordAsACardOfItsKind) {
  ExchangeNamesFile names;
  names.install(three_kinds());
  // The number in the UIDs runs 1, 3, 4, so it is no count of the cards written. The date after it
  // is the one in X-CARDORO-ADDED: the second card has 010290 there though its REV is 19910305, so
  // a changed date does not alter the UID. Two-digit years get their century on the way out: 89
  // becomes 1989 and 05 becomes 2005.
  const std::string expected =
      "BEGIN:VCARD\r\n"
      "VERSION:4.0\r\n"
      "KIND:individual\r\n"
      "UID:cardoro-5f0c2a9e41b7d3a86e19c04b7a2d58f3-1-123189\r\n"
      "FN:Zoë Ann Dupré\r\n"
      "N:Dupré;Zoë Ann;;;\r\n"
      "TEL:555-0100\r\n"
      "ADR:;;1 Rue\\; Haute\\n\\nParis\\, 75001;;;;\r\n"
      "NOTE:Likes \\\\ and \\,\r\n"
      "CATEGORIES:Family,Bücher\r\n"
      "X-CARDORO-RESORT:R1\r\n"
      "REV:19891231T000000\r\n"
      "X-CARDORO-ADDED:19891231\r\n"
      "END:VCARD\r\n"
      "BEGIN:VCARD\r\n"
      "VERSION:4.0\r\n"
      "KIND:org\r\n"
      "UID:cardoro-5f0c2a9e41b7d3a86e19c04b7a2d58f3-3-010290\r\n"
      "FN:Acme Tools\\; Dies\r\n"
      "ORG:Acme Tools\\; Dies\r\n"
      "X-CARDORO-KEY:Acme\r\n"
      "CATEGORIES:Work\\, clients,X\r\n"
      "REV:19910305T000000\r\n"
      "X-CARDORO-ADDED:19900102\r\n"
      "END:VCARD\r\n"
      "BEGIN:VCARD\r\n"
      "VERSION:4.0\r\n"
      "KIND:x-cardoro-notecard\r\n"
      "UID:cardoro-5f0c2a9e41b7d3a86e19c04b7a2d58f3-4-070105\r\n"
      "FN:Codes\r\n"
      "X-CARDORO-KEY:Codes\r\n"
      "NOTE:ESC 27\\n\\n  indented\r\n"
      "REV:20050701T000000\r\n"
      "X-CARDORO-ADDED:20050701\r\n"
      "END:VCARD\r\n";
  EXPECT_EQ(export_names_file(names.h.state, ExchangeFormat::Vcard), expected);
}

TEST(VcardExport, AnEmptyNamesFileGivesAnEmptyFile) {
  ExchangeNamesFile names;
  // The file does have a slot, but a deleted one. It gives no card, and as nothing is written
  // around the cards, the result is the empty string.
  names.install({deleted_slot("", "Old")});
  EXPECT_EQ(export_names_file(names.h.state, ExchangeFormat::Vcard), "");
}

TEST(VcardExport, FoldsAt75OctetsWithoutPartingACharacterOrAnEscape) {
  // 74 letters leave room for one more octet on the first line, so whatever is put after them
  // decides the fold. A two-octet letter would end at octet 76 and has to move whole, as does a
  // backslash with the comma it escapes.
  const std::string a74(74, 'a'), b74(74, 'b');
  const struct {
    const char* what;
    std::string line, folded;
  } cases[] = {
      {"75 octets stay one line", std::string(75, 'a'), std::string(75, 'a')},
      {"the 76th octet begins a continuation", a74 + "xy", a74 + "x\r\n y"},
      {"continuations carry 74 octets after their blank", std::string(75, 'a') + b74 + "c",
       std::string(75, 'a') + "\r\n " + b74 + "\r\n c"},
      {"a two-octet letter across the fold moves to the next line", a74 + "é", a74 + "\r\n é"},
      {"a three-octet glyph across the fold moves whole", std::string(73, 'a') + "♦",
       std::string(73, 'a') + "\r\n ♦"},
      {"an escape is not parted from what it escapes", a74 + "\\,", a74 + "\r\n \\,"},
  };
  // The expected texts have line ends between the pieces but none after the last, so ending the
  // property line is not part of folding.
  for (const auto& c : cases) EXPECT_EQ(fold_vcard_line(c.line), c.folded) << c.what;
}

TEST(VcardExport, AFullNameIsTheFirstAndLastNameWithOneBlankBetween) {
  const struct {
    const char* first;
    const char* last;
    const char* full;
  } cases[] = {
      {"John Paul", "Smith", "John Paul Smith"},
      {" Ann", "Lee", "Ann Lee"},
      {"", "Solo", "Solo"},
      {"Ann", "", "Ann"},
      {" Ann", "", "Ann"},
  };
  for (const auto& c : cases) {
    NameRecord record;
    // The type "p" makes this a personal record, where name holds the first name and key the last
    // name. The blank goes in only when both are there, and a blank already leading the first name
    // is dropped: " Ann" with "Lee" gives "Ann Lee".
    record.record_type = "p";
    record.name = c.first;
    record.key = c.last;
    EXPECT_EQ(contact_of_record(record, CategoryTable{}).full_name, c.full)
        << "'" << c.first << "' '" << c.last << "'";
  }
}

TEST(VcardExport, CardsWithoutDatesOrCategoriesLeaveThosePropertiesOut) {
  Contact contact;
  contact.kind = ContactKind::Person;
  contact.full_name = "Lee";
  contact.family_name = "Lee";
  // The contact is built by hand rather than from a record, so it has no UID either, and that line
  // is left out too. N still has its four semicolons, since its five parts are told apart by
  // position even when four are empty.
  EXPECT_EQ(
      write_vcard({contact}),
      "BEGIN:VCARD\r\nVERSION:4.0\r\nKIND:individual\r\nFN:Lee\r\nN:Lee;;;;\r\nEND:VCARD\r\n");
}

}  // namespace
}  // namespace cardoro
