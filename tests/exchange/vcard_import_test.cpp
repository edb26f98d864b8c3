// Reading the vCard files other address books write: versions 2.1, 3.0 and 4.0, folded lines,
// groups, preferences, structured addresses; and the faults a file is refused for, with their
// lines.
#include <gtest/gtest.h>

#include "exchange/text_input.hpp"
#include "exchange/vcard_reader.hpp"
#include "exchange_fixture.hpp"

namespace cardoro {
namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

// Shortcut for text that holds a single card: it goes through parse_vcard and comes back as that
// one contact, so a test can compare fields at once. Tests that expect several cards, an error or
// a table of cases call parse_vcard themselves, because they have to look at error and contacts
// first.
Contact only_card(std::string_view text) {
  return testing::only_contact(parse_vcard, text);
}

TEST(VcardImport, ReadsAVersion3CardAsPhonesAndMailProgramsWriteIt) {
  // LF line ends, a line folded once with a blank and once with a tab, Apple's item groups, a
  // preferred second phone, a delivery label instead of an address, and a company card mark.
  const Contact card = only_card(
      "BEGIN:VCARD\n"
      "VERSION:3.0\n"
      "N:;;;;\n"
      "FN:Acme Tools\n"
      "ORG:Acme Tools\\, Inc.;Sales\n"
      "item1.TEL;type=WORK:555-0100\n"
      "TEL;TYPE=CELL,pref:555-0199\n"
      "LABEL;TYPE=WORK:1 Long\n"
      "  Road\\nSpringfield\n"
      "NOTE:First line\\nSecond\n"
      "\t line\n"
      "CATEGORIES:Work,Golf\n"
      "X-ABShowAs:COMPANY\n"
      "PHOTO;ENCODING=b;TYPE=JPEG:AAAA\n"
      "END:VCARD\n");
  EXPECT_EQ(card.line, 1u);
  // N holds nothing but its separators, so the kind comes from X-ABShowAs:COMPANY. FN alone would
  // not settle it: a card with only FN is Unknown in the test of two cards below.
  EXPECT_EQ(card.kind, ContactKind::Business);
  EXPECT_EQ(card.full_name, "Acme Tools");
  // The escaped comma belongs to the first part, while the bare semicolon divides the parts, which
  // are then joined with a comma and a blank: "Acme Tools, Inc." and "Sales".
  EXPECT_EQ(card.organization, "Acme Tools, Inc., Sales");
  EXPECT_EQ(card.family_name, "");
  // The pref among the TYPE values moves the second number to the front, and the "item1." group
  // before the other TEL does not hide that property.
  EXPECT_EQ(card.phones, (Lines{"555-0199", "555-0100"}));
  // Unfolding takes away the line end and just one blank. The folded line starts with two, so the
  // second stays as the space in "1 Long Road"; only afterwards does the escaped \n split the
  // label into address lines.
  EXPECT_EQ(card.addresses, (std::vector<Lines>{{"1 Long Road", "Springfield"}}));
  // Here the tab is the fold and goes, and the blank after it is text, which gives "Second line".
  EXPECT_EQ(card.note_lines, (Lines{"First line", "Second line"}));
  EXPECT_EQ(card.categories, (Lines{"Work", "Golf"}));
}

TEST(VcardImport, ReadsAVersion4CardWithItsStructuredAddressAndPreferences) {
  const Contact card = only_card(
      "BEGIN:VCARD\r\n"
      "VERSION:4.0\r\n"
      "KIND:individual\r\n"
      "FN:Dr. Mary Ann Smith Jr.\r\n"
      "N:Smith;Mary;Ann;Dr.;Jr.\r\n"
      "TEL;VALUE=uri;PREF=2;TYPE=home:tel:+1-555-0100\r\n"
      "TEL;VALUE=uri;PREF=1:tel:+1-555-0111\r\n"
      "ADR;TYPE=home:;;12 Elm St,Apt 4;Springfield;IL;62701;USA\r\n"
      "ADR;PREF=1;LABEL=\"Flat 2\\n9 Oak Rd\\nBerlin\":;;;;;;\r\n"
      "ADR;TYPE=work:;;Unter den Linden 1;Berlin;;10117;\r\n"
      "NOTE;LANGUAGE=en:a\\, b\\; c \\\\ d\r\n"
      "CATEGORIES:Family\\, near,Friends\r\n"
      "X-CARDORO-RESORT:R7\r\n"
      "END:VCARD\r\n");
  EXPECT_EQ(card.kind, ContactKind::Person);
  // The title before the names has no place in a record; the suffix stays with the last name.
  EXPECT_EQ(card.family_name, "Smith Jr.");
  // The additional name follows the given name after a blank: Mary and Ann become "Mary Ann".
  EXPECT_EQ(card.given_name, "Mary Ann");
  // PREF decides the order, the lowest number first, although PREF=2 stands earlier in the card.
  // The tel: scheme is taken off each number.
  EXPECT_EQ(card.phones, (Lines{"+1-555-0111", "+1-555-0100"}));
  // The PREF=1 address comes first and the other two keep their order. Its parts are all empty, so
  // its lines come from LABEL. The bare comma in "12 Elm St,Apt 4" makes two lines. With a region
  // the town line reads "Springfield, IL 62701"; without one the postal code goes before the town,
  // as in "10117 Berlin".
  EXPECT_EQ(card.addresses,
            (std::vector<Lines>{{"Flat 2", "9 Oak Rd", "Berlin"},
                                {"12 Elm St", "Apt 4", "Springfield, IL 62701", "USA"},
                                {"Unter den Linden 1", "10117 Berlin"}}));
  EXPECT_EQ(card.note_lines, (Lines{"a, b; c \\ d"}));
  // Only a bare comma separates categories; the escaped one stays inside "Family, near".
  EXPECT_EQ(card.categories, (Lines{"Family, near", "Friends"}));
  EXPECT_EQ(card.resort, "R7");
}

TEST(VcardImport, ANumberAfterTheTelSchemeKeepsNoBlanks) {
  const Contact card = only_card(
      "BEGIN:VCARD\r\n"
      "VERSION:4.0\r\n"
      "FN:Mary Smith\r\n"
      "TEL;VALUE=uri:tel: +1-555-0100 \r\n"
      "TEL:TEL:\t\r\n"
      "END:VCARD\r\n");
  // One phone from two TEL lines: the blanks around the first number are trimmed, and the second
  // line has nothing left once its scheme and tab are gone, so it adds no empty entry. That scheme
  // is in upper case and has no VALUE=uri, and is still recognised.
  EXPECT_EQ(card.phones, (Lines{"+1-555-0100"}));
}

// An address line never holds a line end: written again, such a line would come back as two.
TEST(VcardImport, APartOfAnAddressWithLineEndsGivesALineForEachOfItsLines) {
  const Contact card = only_card(
      "BEGIN:VCARD\r\n"
      "VERSION:4.0\r\n"
      "FN:Mary Smith\r\n"
      "ADR:PO Box 7\\nDept. 2;;12 Elm St\\nBack door;Springfield\\nEast;IL;62701;USA\\n\r\n"
      "END:VCARD\r\n");
  // Region and postal code join the last line of the town, so "Springfield\nEast" gives
  // "Springfield" and then "East, IL 62701". The empty second part and the line end after USA add
  // no empty lines.
  EXPECT_EQ(card.addresses, (std::vector<Lines>{{"PO Box 7", "Dept. 2", "12 Elm St", "Back door",
                                                 "Springfield", "East, IL 62701", "USA"}}));
}

TEST(VcardImport, KeepsTheCardsInTheirOrderWithTheLinesTheyBeginAt) {
  // The byte order mark before the first BEGIN must not become part of the property name, and the
  // second card is in lower case throughout to show that names and the kind are matched without
  // regard to case.
  const ParsedContacts parsed = parse_vcard(
      "\xEF\xBB\xBF"
      "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:One\r\nEND:VCARD\r\n"
      "\r\n"
      "begin:vcard\r\nversion:4.0\r\nkind:x-cardoro-notecard\r\nfn:Two\r\nx-cardoro-key:K2\r\n"
      "end:vcard\r\n");
  ASSERT_FALSE(parsed.error);
  // An ASSERT, because the lines below index both contacts and would read past the end of a
  // shorter list.
  ASSERT_EQ(parsed.contacts.size(), 2u);
  EXPECT_EQ(parsed.contacts[0].line, 1u);
  EXPECT_EQ(parsed.contacts[0].full_name, "One");
  EXPECT_EQ(parsed.contacts[0].kind, ContactKind::Unknown);
  EXPECT_EQ(parsed.contacts[1].line, 6u);
  EXPECT_EQ(parsed.contacts[1].kind, ContactKind::Notecard);
  EXPECT_EQ(parsed.contacts[1].key, "K2");
}

// One 2.1 card body and the fields it must give. Every field is compared, so an empty string or
// list is a claim too: nothing may land there.
struct Version21Case {
  const char* what;
  std::string lines;  // between VERSION:2.1 and END:VCARD
  std::string full_name, organization;
  // unplaced names what the card held but the record could not take as text, such as a logo or a
  // note in an unknown charset.
  Lines emails, note_lines, unplaced;
};

// What a 2.1 line holds reaches the record as its text: quoted-printable bytes in their charset,
// and the backslashes and commas that 2.1 does not escape as they stand. What cannot be read as
// text is named, never taken as it stands.
TEST(VcardImport, ReadsTheValuesOfVersion21AsTheirText) {
  // In the first row =c3=a9 is é, =3D and =3d are both an equals sign, the = at the line's end
  // joins "100" to "%", and =XY stays because XY is not hex. In the last row an empty line ends
  // each base64 value; KEY has no data and so is not listed among the unplaced.
  const std::vector<Version21Case> cases = {
      {"quoted-printable without a charset is UTF-8, hex digits of either case",
       "FN;ENCODING=QUOTED-PRINTABLE:Ren=c3=a9e =3D=3d 100=\r\n% =XY\r\n",
       "Renée == 100% =XY",
       "",
       {},
       {},
       {}},
      {"a soft line break that ends the value",
       "NOTE;QUOTED-PRINTABLE:one=0D=0Atwo=\r\n\r\nFN:A\r\n",
       "A",
       "",
       {},
       {"one", "two"},
       {}},
      {"a line already UTF-8 is taken as it stands whatever its charset says",
       "FN;CHARSET=ISO-8859-1:Zoë\r\n",
       "Zoë",
       "",
       {},
       {},
       {}},
      {"Windows-1252 beyond ISO-8859-1",
       "FN;CHARSET=WINDOWS-1252;ENCODING=QUOTED-PRINTABLE:=80 5\r\n",
       "€ 5",
       "",
       {},
       {},
       {}},
      {"commas and backslashes are text, an escaped semicolon is one",
       "FN:Smith, Jones \\ Co.\r\nORG:Smith, Jones\\; Partners;Legal, Tax\r\n"
       "NOTE:C:\\temp\\new\r\n",
       "Smith, Jones \\ Co.",
       "Smith, Jones; Partners, Legal, Tax",
       {},
       {"C:\\temp\\new"},
       {}},
      {"a preferred address among bare type words comes first",
       "FN:A\r\nEMAIL;INTERNET:a@example.com\r\nEMAIL;INTERNET;PREF:b@example.com\r\n",
       "A",
       "",
       {"b@example.com", "a@example.com"},
       {},
       {}},
      {"a charset iconv does not know",
       "FN:A\r\nNOTE;CHARSET=X-NO-SUCH;ENCODING=QUOTED-PRINTABLE:=E9t=E9\r\n",
       "A",
       "",
       {},
       {},
       {"NOTE in an unknown charset X-NO-SUCH"}},
      {"a charset name that is not shown",
       "FN:A\r\nNOTE;CHARSET=\x1b[2J;ENCODING=QUOTED-PRINTABLE:=E9\r\n",
       "A",
       "",
       {},
       {},
       {"NOTE in an unknown charset"}},
      {"bytes that are not text in their charset",
       "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Ren=E9e\r\n",
       "",
       "",
       {},
       {},
       {"FN not text in charset UTF-8"}},
      {"base64 of any property, in folded or bare lines, up to the empty line",
       "FN:A\r\nLOGO;ENCODING=BASE64;TYPE=GIF:R0lGODlh\r\nAQABAIAAAAUEBA==\r\n\r\n"
       "SOUND;BASE64:\r\n  UklGRiQAAABXQVZF\r\n\r\nKEY;ENCODING=BASE64:\r\n\r\nNOTE:after\r\n",
       "A",
       "",
       {},
       {"after"},
       {"logo", "sound"}},
  };
  for (const Version21Case& c : cases) {
    // The version line matters: outside a 2.1 card, quoted-printable text is refused. Each row's
    // lines bring their own final line end, since END:VCARD is appended directly.
    const ParsedContacts parsed =
        parse_vcard("BEGIN:VCARD\r\nVERSION:2.1\r\n" + c.lines + "END:VCARD\r\n");
    ASSERT_FALSE(parsed.error) << c.what << ": " << parsed.error->message;
    ASSERT_EQ(parsed.contacts.size(), 1u) << c.what;
    const Contact& card = parsed.contacts[0];
    EXPECT_EQ(card.full_name, c.full_name) << c.what;
    EXPECT_EQ(card.organization, c.organization) << c.what;
    EXPECT_EQ(card.emails, c.emails) << c.what;
    EXPECT_EQ(card.note_lines, c.note_lines) << c.what;
    // A value named here leaves its own field empty: the FN that is not valid UTF-8 gives an empty
    // full_name. A charset name with an escape character is left out of the message.
    EXPECT_EQ(card.unplaced, c.unplaced) << c.what;
  }
}

TEST(VcardImport, RefusesAMalformedFileWithTheLineOfItsFault) {
  const std::string card = "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:A\r\nEND:VCARD\r\n";
  testing::expect_refusals(
      parse_vcard,
      {
          {"a card without its end", card + "BEGIN:VCARD\r\nFN:B\r\n", 5,
           "the card begun here has no END:VCARD"},
          {"a card begun inside another", "BEGIN:VCARD\r\nFN:A\r\nBEGIN:VCARD\r\nEND:VCARD\r\n", 3,
           "BEGIN inside the card begun at line 1, which has no END:VCARD"},
          {"an end without a card", card + "END:VCARD\r\n", 5, "END:VCARD outside a card"},
          {"a property between cards", card + "FN:B\r\n", 5, "a property outside a card"},
          {"a line without a colon", "BEGIN:VCARD\r\nFN A\r\nEND:VCARD\r\n", 2,
           "a property line without a colon"},
          {"a line that is no property", "BEGIN:VCARD\r\n:A\r\nEND:VCARD\r\n", 2,
           "a line that is not a property"},
          {"a parameter quote left open", "BEGIN:VCARD\r\nADR;LABEL=\"x:;;a;;;;\r\nEND:VCARD\r\n",
           2, "a parameter whose quote is not closed"},
          {"version 1.0", "BEGIN:VCARD\r\nVERSION:1.0\r\nEND:VCARD\r\n", 2,
           "a vCard version 1.0 that is not read: only 2.1, 3.0 and 4.0 are"},
          {"quoted-printable text in a card that says it is 3.0",
           "BEGIN:VCARD\r\nVERSION:3.0\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;"
           "Hans;;;\r\nEND:VCARD\r\n",
           3, "quoted-printable text in a card that is not vCard 2.1"},
          {"quoted-printable in a 3.0 card after a 2.1 one",
           "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;QUOTED-PRINTABLE:A=\r\n=C3=A9\r\nEND:VCARD\r\n"
           "BEGIN:VCARD\r\nVERSION:3.0\r\nFN;ENCODING=QUOTED-PRINTABLE:A=\r\n=C3=A9\r\nEND:"
           "VCARD\r\n",
           8, "quoted-printable text in a card that is not vCard 2.1"},
          {"quoted-printable named in the short form",
           card + "BEGIN:VCARD\r\nFN;QUOTED-PRINTABLE:A=\r\n"
                  "=C3=A9\r\nEND:VCARD\r\n",
           6, "quoted-printable text in a card that is not vCard 2.1"},
          {"a version that is not shown", "BEGIN:VCARD\r\nVERSION:\x1b[2J\r\nEND:VCARD\r\n", 2,
           "a vCard version that is not read: only 2.1, 3.0 and 4.0 are"},
          {"something other than a card", "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n", 1,
           "a BEGIN of something other than a vCard"},
          {"a zero byte", card + "BEGIN:VCARD\r\nFN:\0\r\n"s, 6,
           "a zero byte: this is not a text file"},
          {"a byte that is not UTF-8", "BEGIN:VCARD\nFN:Caf\xE9\nEND:VCARD\n", 2,
           testing::kNotUtf8},
          {"only blank lines", "\r\n  \r\n", 1, "the file is empty"},
          {"a line longer than any card has",
           "BEGIN:VCARD\r\nNOTE:" + std::string(max_line_octets, 'x') + "\r\nEND:VCARD\r\n", 2,
           "a line longer than 1048576 bytes"},
          {"folded pieces adding up to too long a line",
           "BEGIN:VCARD\r\nNOTE:x\r\n " + std::string(max_line_octets / 2, 'x') + "\r\n " +
               std::string(max_line_octets / 2, 'x') + "\r\nEND:VCARD\r\n",
           2, "a line longer than 1048576 bytes"},
      });
}

TEST(VcardImport, RefusesMoreContactsThanAnyNamesFileCouldWant) {
  std::string text;
  // The <= makes one card more than the limit, each of three lines.
  for (std::size_t i = 0; i <= max_contacts; ++i) text += "BEGIN:VCARD\nFN:A\nEND:VCARD\n";
  const ParsedContacts parsed = parse_vcard(text);
  ASSERT_TRUE(parsed.error);
  // The fault is at the BEGIN of the first card too many: with 10000 allowed, 3 * 10000 + 1 =
  // 30001.
  EXPECT_EQ(parsed.error->line, 3 * max_contacts + 1);
  EXPECT_EQ(parsed.error->message, "more than 10000 contacts");
}

}  // namespace
}  // namespace cardoro
