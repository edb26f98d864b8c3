// The CSV file written for a names file, byte for byte as worked out from RFC 4180 by hand; and
// reading the CSV files of Google Contacts, Thunderbird and Outlook, and the faults a file is
// refused for.
#include <gtest/gtest.h>

#include "exchange/csv_reader.hpp"
#include "exchange/csv_writer.hpp"
#include "exchange/text_input.hpp"
#include "exchange_fixture.hpp"

namespace cardoro {
namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

// One row of the export: the 29 fields as they stand in the file, quotes included.
std::string csv_row(const std::vector<std::string>& fields) {
  // A wrong count is reported here, but the row is still built, so the comparison in the calling
  // test fails as well and shows where the columns slipped.
  EXPECT_EQ(fields.size(), 29u);
  std::string row;
  // The comma goes before each field except the first, so a row ends in its last field and not in
  // a stray comma. Nothing is quoted here; the caller's text goes in as it is.
  for (std::size_t i = 0; i < fields.size(); ++i) row += (i ? "," : "") + fields[i];
  return row + "\r\n";
}

TEST(CsvExport, WritesAHeaderRowThenEachLiveRecord) {
  // The UIDs expected below are built from 1, 3 and 4, so they must keep the gap and not count the
  // rows written. Their second argument is the added date as month, day, year: "123189" stands
  // beside 1989-12-31 in the Cardoro Added column.
  testing::ExchangeNamesFile names;
  names.install(testing::three_kinds());
  // Only fields with a comma, a quote or a line end are quoted: "1 Rue; Haute" stands bare, while
  // "Paris, 75001" needs quotes. That town line also stays whole in Home City, because an empty
  // line comes before it in the address, as the formatted address shows.
  const std::string expected =
      "First Name,Last Name,Display Name,Organization,Organization Name,Home Phone,Work Phone,"
      "Phone 1 - Label,Phone 1 - Value,Home Address,Home Address 2,Home City,Home State,"
      "Home Postal Code,Work Address,Work Address 2,Work City,Work State,Work Postal Code,"
      "Address 1 - Label,Address 1 - Formatted,Notes,Labels,Cardoro Type,"
      "Cardoro Key,Cardoro Re-sort,Cardoro Added,Cardoro Changed,UID\r\n" +
      csv_row({"Zoë Ann",
               "Dupré",
               "Zoë Ann Dupré",
               "",
               "",
               "555-0100",
               "",
               "Home",
               "555-0100",
               "1 Rue; Haute",
               "",
               "\"Paris, 75001\"",
               "",
               "",
               "",
               "",
               "",
               "",
               "",
               "Home",
               "\"1 Rue; Haute\r\n\r\nParis, 75001\"",
               "\"Likes \\ and ,\"",
               "Family ::: Bücher",
               "personal",
               "",
               "R1",
               "1989-12-31",
               "",
               testing::fixture_uid(1, "123189")}) +
      csv_row({"",
               "",
               "Acme Tools; Dies",
               "Acme Tools; Dies",
               "Acme Tools; Dies",
               "",
               "",
               "",
               "",
               "",
               "",
               "",
               "",
               "",
               "",
               "",
               "",
               "",
               "",
               "",
               "",
               "",
               "\"Work, clients ::: X\"",
               "business",
               "Acme",
               "",
               "1990-01-02",
               "1991-03-05",
               testing::fixture_uid(3, "010290")}) +
      csv_row({"",
               "",
               "Codes",
               "",
               "",
               "",
               "",
               "",
               "",
               "",
               "",
               "",
               "",
               "",
               "",
               "",
               "",
               "",
               "",
               "",
               "",
               "\"ESC 27\r\n\r\n  indented\"",
               "",
               "notecard",
               "Codes",
               "",
               "2005-07-01",
               "",
               testing::fixture_uid(4, "070105")});
  // The whole file is compared, so a change to the column order, the CRLF line ends or the number
  // of empty fields fails here, and the header and all three rows above must be changed with it.
  EXPECT_EQ(export_names_file(names.h.state, ExchangeFormat::Csv), expected);
}

// Each case: the address, whether the record is a business's, and the ten columns of the home and
// work address (street, street 2, town, state, code) as the row writes them.
TEST(CsvExport, SplitsATownLineOfACommonFormIntoTownStateAndCode) {
  const struct {
    const char* what;
    Lines address;
    bool business;
    // Ten columns need nine commas, the empty ones included: a person's row ends in five commas
    // for the empty work half, a business's begins with five for the empty home half.
    const char* columns;
  } cases[] = {
      {"a US town line after two street lines",
       {"12 Elm St", "Flat 2", "Springfield, IL 62701"},
       false,
       "12 Elm St,Flat 2,Springfield,IL,62701,,,,,"},
      {"a code before the town",
       {"Hauptstra\u00dfe 5", "10115 Berlin"},
       false,
       "Hauptstra\u00dfe 5,,Berlin,,10115,,,,,"},
      {"a business's, in the work columns",
       {"Storgatan 12", "11122 Stockholm"},
       true,
       ",,,,,Storgatan 12,,Stockholm,,11122"},
      {"no common form: the lines stay whole",
       {"Box 12", "S-111 22 Stockholm"},
       false,
       "Box 12,S-111 22 Stockholm,,,,,,,,"},
      {"a town line after an empty line stays whole",
       {"1 Rue Haute", "", "10115 Berlin"},
       false,
       "1 Rue Haute,,10115 Berlin,,,,,,,"},
  };
  for (const auto& c : cases) {
    Contact contact;
    contact.kind = c.business ? ContactKind::Business : ContactKind::Person;
    // One name in all three fields lets the same contact serve as a person or a business; the
    // check below looks only at the address columns.
    contact.full_name = contact.family_name = contact.organization = "Lee";
    contact.addresses = {c.address};
    // The contact goes straight to the writer, without a names file, so a case can hold just the
    // address it is about.
    const std::string csv = write_csv({contact});
    // The label stands right after the ten columns. Searching for both together catches a person's
    // row with one work column too many or too few, since the commas before "Home" would no longer
    // match.
    const std::string label = c.business ? "Work" : "Home";
    // The columns run from after "Phone 1 - Value" to "Address 1 - Label".
    EXPECT_NE(csv.find(",," + std::string(c.columns) + "," + label + ","), std::string::npos)
        << c.what << "\n"
        << csv;
  }
}

TEST(CsvExport, QuotesAFieldHoldingAQuoteByDoublingIt) {
  Contact contact;
  contact.kind = ContactKind::Business;
  contact.full_name = contact.organization = "The \"Best\" Deli";
  const std::string csv = write_csv({contact});
  // The line end ties the match to the start of the data row. The two commas after it are the
  // empty First Name and Last Name of a business; Display Name and Organization follow, both
  // quoted.
  EXPECT_NE(csv.find("\r\n,,\"The \"\"Best\"\" Deli\",\"The \"\"Best\"\" Deli\","),
            std::string::npos)
      << csv;
}

// For texts that hold a single contact. Tests that look at several rows or at the error call
// parse_csv themselves.
Contact only_row(std::string_view text) {
  return testing::only_contact(parse_csv, text);
}

TEST(CsvImport, ReadsGoogleContactsColumns) {
  const Contact row = only_row(
      "First Name,Middle Name,Last Name,Organization Name,Phone 1 - Label,Phone 1 - Value,"
      "Phone 2 - Label,Phone 2 - Value,Address 1 - Label,Address 1 - Formatted,"
      "Address 1 - Street,Address 1 - City,Notes,Labels\r\n"
      "Mary,Ann,Smith,Acme,Mobile,+1 555 0101 ::: +1 555 0102,Home,+1 555 0101,Home,"
      "\"12 Elm St\nSpringfield, IL 62701\",12 Elm St,Springfield,\"Met at \"\"the fair\"\"\","
      "* myContacts ::: Friends ::: Family\r\n");
  EXPECT_EQ(row.line, 2u);
  EXPECT_EQ(row.kind, ContactKind::Unknown);
  // The middle name has no field of its own here; it joins the first name after a space.
  EXPECT_EQ(row.given_name, "Mary Ann");
  EXPECT_EQ(row.family_name, "Smith");
  EXPECT_EQ(row.organization, "Acme");
  // One field can hold several numbers, parted by " ::: ". The Home number repeats the first of
  // them and is not listed twice.
  EXPECT_EQ(row.phones, (Lines{"+1 555 0101", "+1 555 0102"}));
  // The formatted address holds the lines as written; its parts would give a shorter town line.
  EXPECT_EQ(row.addresses, (std::vector<Lines>{{"12 Elm St", "Springfield, IL 62701"}}));
  EXPECT_EQ(row.note_lines, (Lines{"Met at \"the fair\""}));
  // The "* myContacts" entry is dropped, and only the labels after it become categories.
  EXPECT_EQ(row.categories, (Lines{"Friends", "Family"}));
}

TEST(CsvImport, ReadsThunderbirdColumns) {
  const Contact row = only_row(
      "First Name,Last Name,Display Name,Nickname,Primary Email,Work Phone,Home Phone,"
      "Mobile Number,Home Address,Home Address 2,Home City,Home State,Home ZipCode,Home Country,"
      "Organization,Notes\n"
      ",,Jean-Luc Picard,,jl@example.org,555-0103,,555-0104,1 Rue Haute,Bât. B,Lyon,,69001,"
      "France,,\"Line one\nLine two\n\n\"\n");
  // A display name alone is kept whole: it is not split into given and family name, so the given
  // name below stays empty.
  EXPECT_EQ(row.full_name, "Jean-Luc Picard");
  EXPECT_EQ(row.given_name, "");
  // The empty Home Phone between the two filled columns leaves no empty entry in the list.
  EXPECT_EQ(row.phones, (Lines{"555-0103", "555-0104"}));
  // With no state the code goes before the town, "69001 Lyon"; with a state the line takes the US
  // form, as in "Portland, OR 97201" in the Outlook test. The country gets a line of its own.
  EXPECT_EQ(row.addresses, (std::vector<Lines>{{"1 Rue Haute", "Bât. B", "69001 Lyon", "France"}}));
  // The blank lines at the end of the quoted note are dropped.
  EXPECT_EQ(row.note_lines, (Lines{"Line one", "Line two"}));
}

TEST(CsvImport, AnAddressColumnWithLineEndsGivesALineForEachOfItsLines) {
  const Contact row = only_row(
      "Display Name,Home Address,Home Address 2,Home City,Home State\r\n"
      "Mary Smith,12 Elm St,\"Flat 2\r\nBack door\",\"Springfield\nEast\",IL\r\n");
  // CRLF and a bare LF inside quotes both split a field. The state joins only the last line of the
  // city, so "Springfield\nEast" with IL gives "Springfield" and "East, IL".
  EXPECT_EQ(row.addresses,
            (std::vector<Lines>{{"12 Elm St", "Flat 2", "Back door", "Springfield", "East, IL"}}));
}

TEST(CsvImport, ReadsOutlookColumnsSeparatedBySemicolons) {
  const Contact row = only_row(
      "Company;Business Street;Business City;Business State;Business Postal Code;"
      "Business Phone;Primary Phone;Categories\r\n"
      "Acme Tools;9 Dock Rd;Portland;OR;97201;555-0105;555-0100;\"Work;Golf\"\r\n");
  EXPECT_EQ(row.organization, "Acme Tools");
  // The primary phone comes first although its column stands after Business Phone, so the order of
  // the list is not simply that of the columns.
  EXPECT_EQ(row.phones, (Lines{"555-0100", "555-0105"}));
  EXPECT_EQ(row.addresses, (std::vector<Lines>{{"9 Dock Rd", "Portland, OR 97201"}}));
  // The semicolon that separates the columns also separates categories inside the quoted field,
  // where it must not start a new column.
  EXPECT_EQ(row.categories, (Lines{"Work", "Golf"}));
}

TEST(CsvImport, ReadsCardorosOwnColumnsAndPassesOverEmptyRows) {
  // Header names match whatever their letter case and the spaces around them. The last row has
  // three fields for four columns, and a short row like that is accepted.
  const ParsedContacts parsed = parse_csv(
      "cardoro type , CARDORO KEY,Display Name,Cardoro Re-sort\r\n"
      ",,,\r\n"
      "\r\n"
      "notecard,Codes,Printer codes,R2\r\n"
      "business,\"Acme\r\nTools\",Acme Tools Ltd\r\n");
  ASSERT_FALSE(parsed.error);
  // This has to stop the test on failure, since the lines below index both contacts.
  ASSERT_EQ(parsed.contacts.size(), 2u);
  EXPECT_EQ(parsed.contacts[0].line, 4u);
  EXPECT_EQ(parsed.contacts[0].kind, ContactKind::Notecard);
  EXPECT_EQ(parsed.contacts[0].key, "Codes");
  EXPECT_EQ(parsed.contacts[0].resort, "R2");
  EXPECT_EQ(parsed.contacts[1].line, 5u);
  EXPECT_EQ(parsed.contacts[1].kind, ContactKind::Business);
  // The CRLF inside the quoted key comes back as a single LF.
  EXPECT_EQ(parsed.contacts[1].key, "Acme\nTools");
}

TEST(CsvImport, RowsWithEmptyFieldsPastTheHeaderAreReadAsWideAsTheHeader) {
  const ParsedContacts parsed =
      parse_csv("First Name,Last Name,Notes\r\nAnn,Lee,Met in Lyon,\r\nBob,Moe,, ,\t\r\n");
  ASSERT_FALSE(parsed.error) << parsed.error->message;
  ASSERT_EQ(parsed.contacts.size(), 2u);
  EXPECT_EQ(parsed.contacts[0].note_lines, (Lines{"Met in Lyon"}));
  EXPECT_EQ(parsed.contacts[1].family_name, "Moe");
  // The fourth and fifth fields of Bob's row hold a space and a tab. Both count as empty, so the
  // row is accepted and nothing is reported as unplaced.
  EXPECT_EQ(parsed.contacts[1].unplaced, Lines{});
}

TEST(CsvImport, KnowsOutlooksLocalisedColumnsWhateverTheirLetterCaseAndAccents) {
  const Contact row = only_row(
      "VORNAME;nachname;STRASSE GESCHAFTLICH;Ort GESCHÄFTLICH;Postleitzahl geschaftlich;"
      "telefon geschäftlich;Mobiltelefon\r\n"
      "Jürgen;Weiß;Königstraße 12;München;80331;+49 89 1234567;+49 171 2345678\r\n");
  EXPECT_EQ(row.given_name, "Jürgen");
  EXPECT_EQ(row.family_name, "Weiß");
  // The code column comes after the town column in the file, yet without a state the code is
  // written first.
  EXPECT_EQ(row.addresses, (std::vector<Lines>{{"Königstraße 12", "80331 München"}}));
  EXPECT_EQ(row.phones, (Lines{"+49 89 1234567", "+49 171 2345678"}));
  // Labels line up with the phones by position: the first belongs to the business number, the
  // second to the mobile one.
  EXPECT_EQ(row.phone_labels, (Lines{"work", "mobile"}));
  EXPECT_EQ(row.unplaced, Lines{});
}

TEST(CsvImport, ReadsABirthdayInTheOrderOfTheLanguageItsColumnIsNamedIn) {
  // The column name decides how the same digits are read: 4/3/1970 under Birthday is 3 April,
  // 4.3.1970 under Geburtstag is 4 March. A date that starts with the year reads the same under an
  // Italian name.
  const struct {
    const char* column;
    const char* field;
    const char* birthday;
  } cases[] = {
      {"Birthday", "4/3/1970", "1970-04-03"},
      {"Geburtstag", "4.3.1970", "1970-03-04"},
      {"Anniversaire", "04/03/1970", "1970-03-04"},
      {"Verjaardag", "4-3-1970", "1970-03-04"},
      {"Compleanno", "1970-03-04", "1970-03-04"},
      {"Geburtstag", "0.0.00", ""},
      {"Birthday", "0/0/00", ""},
  };
  for (const auto& c : cases) {
    const Contact row =
        only_row("Last Name," + std::string(c.column) + "\r\nLee," + c.field + "\r\n");
    EXPECT_EQ(row.birthday, c.birthday) << c.column << " " << c.field;
    // This matters most for the all-zero dates: they give no birthday and must not turn up as
    // leftover text either.
    EXPECT_EQ(row.unplaced, Lines{}) << c.column << " " << c.field;
  }
}

TEST(CsvImport, RefusesAMalformedFileWithTheLineOfItsFault) {
  const std::string header = "First Name,Last Name\r\n";
  testing::expect_refusals(
      parse_csv,
      {
          {"a quote that is never closed", header + "Ann,Lee\r\n\"Bob,Moe\r\nCy,Ng\r\n", 3,
           "a quote that is not closed"},
          {"text after a closing quote", header + "\"Ann\"x,Lee\r\n", 2,
           "text after a closing quote"},
          {"a row with more fields than the header", header + "Ann,Lee\r\n\"a\nb\",Moe,x\r\n", 3,
           "3 fields in a row, but 2 in the header"},
          {"a row whose fields past the header are not all empty", header + "Ann,Lee,,x,\r\n", 2,
           "5 fields in a row, but 2 in the header"},
          {"a header without a column of names", "Email,Phone\r\nx@y,1\r\n", 1,
           "a header row without a column of names (First Name, Last Name, Display Name, "
           "Organization)"},
          {"a header and no rows", header + ",\r\n", 3, "no contacts after the header row"},
          {"a zero byte", header + "Ann,\0Lee\r\n"s, 2, "a zero byte: this is not a text file"},
          {"a byte that is not UTF-8", header + "Ann,Lee\r\nZo\xEB,Moe\r\n", 3, testing::kNotUtf8},
          {"an empty file", "", 1, "the file is empty"},
          {"a row longer than any address book writes",
           header + "Ann,\"" + std::string(max_line_octets, 'x') + "\"\r\n", 2,
           "a line longer than 1048576 bytes"},
      });
}

}  // namespace
}  // namespace cardoro
