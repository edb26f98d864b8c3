// E-mail addresses in a record's comment lines: how the import writes them (without a label, a
// long one over several lines), and that the export and the mail program's query read them back.
#include <gtest/gtest.h>

#include "exchange/csv_reader.hpp"
#include "exchange/letter_folding.hpp"
#include "exchange/names_query.hpp"
#include "exchange/vcard_reader.hpp"
#include "exchange_fixture.hpp"
#include "store/read_record.hpp"
#include "text/text_fields.hpp"

namespace cardoro {
namespace {

using Lines = std::vector<std::string>;

// One card and what must come of it at each stage. The same emails and notes serve as input and as
// the expected result of reading back, so a case passes only if the trip through the comment lines
// loses nothing.
struct EmailCase {
  const char* what;
  Lines emails;  // of the card imported, and what each reader gets back
  Lines notes;   // of the card imported, and what the export gives back
  Lines comment_lines;
};

// Builds the card by hand rather than with the exporter, so the import is checked against text
// that the export code had no part in.
std::string card_of(const EmailCase& c) {
  std::string card = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lee;Pat;;;\r\nFN:Pat Lee\r\n";
  for (const std::string& email : c.emails) card += "EMAIL;TYPE=internet:" + email + "\r\n";
  if (!c.notes.empty()) {
    std::string note;
    for (const std::string& line : c.notes) {
      // The separator is the two characters backslash and n, vCard's escape for a line break
      // inside a value; a real line break here would end the NOTE property.
      if (!note.empty()) note += "\\n";
      for (char letter : line)
        note += letter == '\\' ? std::string("\\\\") : std::string(1, letter);
    }
    card += "NOTE:" + note + "\r\n";
  }
  return card + "END:VCARD\r\n";
}

// Reads record 1 back through read_record, so the lines compared are the stored ones. It changes
// the state's current record and needs at least one record to be there.
Lines comment_lines_of(State& state) {
  state.current_record = 1;
  state.which_data = 0;
  state.record = NameRecord{};
  read_record(state);
  Lines lines;
  for (std::size_t i = 0; i < comment_line_count; ++i) {
    const std::string line = strip_trailing_blanks(state.record.text_lines[i]);
    // Empty lines are dropped, so a case lists only the lines in use and does not show where a gap
    // lies.
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

TEST(EmailCommentLines, AnAddressTakesWholeLinesAndEveryReaderGetsItBack) {
  // A comment line holds 29 characters. An address of 29 fits whole; one of 30 is cut after 28,
  // with a backslash in the 29th place to say that the next line goes on, which leaves "rg" for
  // that line.
  const EmailCase cases[] = {
      {"short", {"pat@example.org"}, {}, {"pat@example.org"}},
      {"a whole line", {"annabel.lee-hughes@example.io"}, {}, {"annabel.lee-hughes@example.io"}},
      {"one more than a line",
       {"annabel.lee-hughes@example.org"},
       {},
       {"annabel.lee-hughes@example.o\\", "rg"}},
      {"over three lines",
       {"mm.abernathy-wolfe.accounts@north-cherry-blossom-example.org"},
       {},
       {"mm.abernathy-wolfe.accounts@\\", "north-cherry-blossom-example\\", ".org"}},
      {"two addresses",
       {"pat@example.org", "annabel.lee-hughes@example.org"},
       {},
       {"pat@example.org", "annabel.lee-hughes@example.o\\", "rg"}},
      {"an address and a note",
       {"pat@example.org"},
       {"Met in Leeds"},
       {"Met in Leeds", "pat@example.org"}},
      // Not an address without a label: each stays a note.
      {"a note with an at sign", {}, {"meet @ 5"}, {"meet @ 5"}},
      {"an at sign between numbers", {}, {"5@6"}, {"5@6"}},
      {"a scheme before the address", {}, {"mailto:pat@example.org"}, {"mailto:pat@example.org"}},
      // A line goes on only where it is full.
      {"a short line ending in a backslash above an address",
       {"pat@example.org"},
       {"see\\"},
       {"see\\", "pat@example.org"}},
      {"a full line ending in a backslash above a word",
       {},
       {"C:\\Users\\pat\\Documents\\Notes\\", "Leeds@2026"},
       {"C:\\Users\\pat\\Documents\\Notes\\", "Leeds@2026"}},
      // An address a bare line would not give back keeps its label.
      {"a host without a dot", {"root@localhost"}, {}, {"e-mail: root@localhost"}},
  };
  for (const EmailCase& c : cases) {
    SCOPED_TRACE(c.what);
    testing::ExchangeNamesFile names;
    names.install({});
    const ImportReport report = import_contacts(names.h.state, "pat.vcf", card_of(c), "01-03-2027");
    // Stops the test here on failure, since the next check reads record 1.
    ASSERT_EQ(names.h.state.RecordCount, 1);
    EXPECT_EQ(comment_lines_of(names.h.state), c.comment_lines);

    for (const ExchangeFormat format : {ExchangeFormat::Vcard, ExchangeFormat::Csv}) {
      const std::string exported = export_names_file(names.h.state, format);
      const ParsedContacts read =
          format == ExchangeFormat::Vcard ? parse_vcard(exported) : parse_csv(exported);
      ASSERT_EQ(read.contacts.size(), 1u) << exported;
      EXPECT_EQ(read.contacts[0].emails, c.emails) << exported;
      EXPECT_EQ(read.contacts[0].note_lines, c.notes) << exported;

      testing::ExchangeNamesFile again;
      again.install({});
      import_contacts(again.h.state, "names", exported, "01-03-2027");
      // The second names file has the same identifier, slot and import day as the first, so the
      // two exports can be compared byte for byte.
      EXPECT_EQ(export_names_file(again.h.state, format), exported);
    }

    // Every card has the family name Lee, so this search finds the record even when it has no
    // address, and the check below then shows that a note such as 5@6 is not reported as one.
    const std::vector<QueryMatch> found =
        search_names_file(names.h.state, *folded_search_text("lee"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].email_addresses, c.emails);
  }
}

// An address that finds too few comment lines left is named in the summary, and the lines left
// stay for what comes after it.
TEST(EmailCommentLines, AnAddressWithoutRoomIsNamedAsLeftOut) {
  // Notes take their lines first, then the address, then the mobile number. In the last case the
  // address has 122 characters, while four lines hold at most 3 x 28 + 29 = 113, so it fails even
  // with every line free.
  const struct {
    const char* what;
    Lines notes;
    std::string email;
    Lines comment_lines;
    Lines left_out;
  } cases[] = {
      {"no line free",
       {"one", "two", "three", "four"},
       "pat@example.org",
       {"one", "two", "three", "four"},
       {"e-mail pat@example.org (no free comment line)",
        "mobile 07700 900123 (no free comment line)"}},
      {"one line free for two",
       {"one", "two", "three"},
       "annabel.lee-hughes@example.org",
       {"one", "two", "three", "mobile: 07700 900123"},
       {"e-mail annabel.lee-hughes@example.org (not enough free comment lines)"}},
      {"longer than four lines",
       {},
       std::string(110, 'a') + "@example.org",
       {"mobile: 07700 900123"},
       {"e-mail " + std::string(110, 'a') + "@example.org (too long for the comment lines)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The first phone goes to the record's own phone field; the second, labelled one needs a
    // comment line and so shows whether a line was left after the address.
    const FittedRecord fitted = fit_contact({.family_name = "Lee",
                                             .phones = {"555-0100", "07700 900123"},
                                             .phone_labels = {"", "mobile"},
                                             .note_lines = c.notes,
                                             .emails = {c.email}},
                                            testing::exchange_categories());
    Lines lines;
    for (std::size_t i = 0; i < comment_line_count; ++i)
      if (!fitted.record.text_lines[i].empty()) lines.push_back(fitted.record.text_lines[i]);
    EXPECT_EQ(lines, c.comment_lines);
    EXPECT_EQ(fitted.notes.left_out, c.left_out);
  }
}

}  // namespace
}  // namespace cardoro
