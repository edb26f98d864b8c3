// Searching the names file from scripts and mail programs: which records a text finds, the two
// forms of the output, and the command itself.
#include <gtest/gtest.h>

#include "exchange/letter_folding.hpp"
#include "exchange/names_query.hpp"
#include "exchange_fixture.hpp"
#include "support/case_name.hpp"

namespace cardoro {
namespace {

using testing::QueryNamesFile;
using testing::QueryOutput;

// One search and what it must report. A record appears once however many of its fields hold the
// text: "ANN" is also in Ann Lee's e-mail addresses, yet only her name is listed.
struct QueryCase {
  const char* name;
  const char* text;  // UTF-8, as typed
  // "name: field" of each match, in slot order
  std::vector<std::string> found;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// QueryCase; without it a failing case would be shown as raw bytes.
void PrintTo(const QueryCase& c, std::ostream* os) {
  *os << c.name;
}

class NamesQueryFinds : public ::testing::TestWithParam<QueryCase> {};

TEST_P(NamesQueryFinds, TheRecordsThatHoldTheText) {
  QueryNamesFile names;
  // No value here means there is nothing to search for, and found stays empty. That differs from
  // an empty text, which is searched for and finds every live record.
  const auto folded = folded_search_text(GetParam().text);
  std::vector<std::string> found;
  if (folded)
    for (const QueryMatch& m : search_names_file(names.h.state, *folded))
      found.push_back(m.name + ": " + m.field);
  // The lists are compared whole, so an extra match or one out of slot order fails as well as a
  // missing one.
  EXPECT_EQ(found, GetParam().found);
}

// Folding has to work on both sides: the record holds "Straße 5", and both "strasse" and "STRAßE"
// must reach it, so ß becomes a double s in the record and in the search alike.
INSTANTIATE_TEST_SUITE_P(
    Cases, NamesQueryFinds,
    ::testing::Values(
        QueryCase{"FirstNameInAnyCaseAndInANotecardLine",
                  "ANN",
                  {"Ann Lee: name", "Printer codes: line 3"}},
        QueryCase{"FirstAndLastNameTogether", "ann lee", {"Ann Lee: name"}},
        QueryCase{"PlainLetterFindsAccentedOne", "dupre", {"Zoë Dupré: name"}},
        QueryCase{"AccentedCapitalFindsSmallLetter", "DUPRÉ", {"Zoë Dupré: name"}},
        QueryCase{"DiaeresisOnEitherSide", "zoe", {"Zoë Dupré: name"}},
        QueryCase{"SharpSAsDoubleS", "strasse", {"Zoë Dupré: address 1"}},
        QueryCase{"SharpSInTheSearch", "STRAßE", {"Zoë Dupré: address 1"}},
        QueryCase{"AccentedCapitalInTheRecord", "ecole m", {"ÉCOLE Müller: name"}},
        QueryCase{"UmlautInTheSearch", "Müller", {"ÉCOLE Müller: name"}},
        QueryCase{"LetterCodePage437LacksSearchesAsItsNearest", "łee", {"Ann Lee: name"}},
        QueryCase{"BusinessKey", "ecole", {"ÉCOLE Müller: name"}},
        QueryCase{"Phone", "555-0199", {"ÉCOLE Müller: phone"}},
        QueryCase{"SecondAddressLine", "springfield", {"Ann Lee: address 2"}},
        QueryCase{"CommentLine", "golf", {"Ann Lee: comment 2"}},
        QueryCase{"NotecardKey", "printer", {"Printer codes: key"}},
        QueryCase{"NotecardLine", "esc @", {"Printer codes: line 1"}},
        QueryCase{"DeletedRecordIsNotFound", "zebedee", {}}, QueryCase{"NoMatch", "xyzzy", {}},
        QueryCase{"CharacterNoRecordCanHold", "中", {}},
        QueryCase{
            "EmptyTextFindsEveryLiveRecord",
            "",
            {"Ann Lee: name", "Zoë Dupré: name", "ÉCOLE Müller: name", "Printer codes: key"}}),
    testing::CaseName());

// The columns are name, phone, first address line, the field that matched and its text. An empty
// phone or address keeps its tab, so each line has four tabs and a script can count on the
// positions.
TEST(NamesQuery, PrintsOneTabSeparatedLinePerMatchInUtf8) {
  QueryNamesFile names;
  EXPECT_EQ(names.run("E", QueryForm::Lines),
            QueryOutput("Ann Lee\t555-0100\t12 Orchard Lane\tname\tAnn Lee\n"
                        "Zoë Dupré\t\tStraße 5\tname\tZoë Dupré\n"
                        "ÉCOLE Müller\t555-0199\t\tname\tÉCOLE Müller\n"
                        "Printer codes\t\t\tkey\tPrinter codes\n",
                        0));
  // Finding nothing prints nothing and ends with status 1, as grep does.
  EXPECT_EQ(names.run("xyzzy", QueryForm::Lines), QueryOutput("", 1));
}

// The number in the heading counts addresses, not records: "golf" is in one record, Ann Lee's, and
// is announced as 2 matching because she has two addresses. The 4 searched are the live records;
// the deleted one is left out.
TEST(NamesQuery, MuttFormListsEveryEmailAddressOfTheMatches) {
  QueryNamesFile names;
  EXPECT_EQ(names.run("example", QueryForm::Mutt),
            QueryOutput("Searching 4 records... 3 matching\n"
                        "ann@example.org\tAnn Lee\t555-0100\n"
                        "ann.lee@work.example\tAnn Lee\t555-0100\n"
                        "office@ecole.example\tÉCOLE Müller\t555-0199\n",
                        0));
  // Matches without an address give the mail program nothing to offer.
  EXPECT_EQ(names.run("zoe", QueryForm::Mutt),
            QueryOutput("Searching 4 records... none matching\n", 1));
}

// The label counts in any case but only at the very start of the line and with its hyphen. Blanks
// after it are skipped and the address ends at the next blank, so "(home)" is dropped. Byte 0x81
// is ü in code page 437 and comes out as UTF-8.
TEST(NamesQuery, EmailAddressIsTheFirstWordAfterTheLabel) {
  const struct {
    const char* line;
    std::optional<std::string> address;
  } cases[] = {
      {"e-mail: pat@example.org", "pat@example.org"},
      {"E-Mail:pat@example.org", "pat@example.org"},
      {"e-mail:   pat@example.org  (home)", "pat@example.org"},
      {"e-mail: pat\x81@example.org", "patü@example.org"},
      {"e-mail:", std::nullopt},
      {"e-mail:    ", std::nullopt},
      {"email: pat@example.org", std::nullopt},
      {" e-mail: pat@example.org", std::nullopt},
      {"Call pat@example.org", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(email_address_of_line(c.line), c.address) << c.line;
}

// A record's comment lines as the field holds them, padded with blanks.
TEST(NamesQuery, EmailAddressesOfTheCommentLinesWithOrWithoutTheirLabel) {
  using Lines = std::vector<std::string>;
  const struct {
    Lines comment_lines;
    Lines addresses;
  } cases[] = {
      {{"pat@example.org    ", "Likes golf", "", ""}, {"pat@example.org"}},
      {{"annabel.lee-hughes@example.o\\", "rg        ", "e-mail: pat@example.org", ""},
       {"annabel.lee-hughes@example.org", "pat@example.org"}},
      {{"pat\x81@example.org", "", "", ""}, {"patü@example.org"}},
      {{"meet @ 5", "5@6", "@example.org", "pat@"}, {}},
      {{"pat@@example.org", "pat@example.", "pat@.org", "mailto:pat@example.org"}, {}},
      // A continued line with nothing after it, or a short one, goes on to nothing.
      {{"", "", "", "annabel.lee-hughes@example.o\\"}, {}},
      {{"pat@\\", "example.org", "", ""}, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(email_addresses_of_lines(c.comment_lines), c.addresses) << c.comment_lines[0];
}

// The lock is held by this test's process while the command runs in another, so a query that
// needed the lock could not answer.
TEST(QueryCommand, AnswersWhileTheScreenProgramHoldsTheDirectoryAndWritesNothing) {
  QueryNamesFile names;
  // Taken before the lock and both queries, so that a change made by either shows in the
  // comparison at the end.
  const std::string before = names.saved_files();
  DataDirectory screen_program(names.h.dir());
  screen_program.lock_exclusive();
  const testing::CommandRun run = testing::run_cardoro(names.h.dir(), "--query dupr\xC3\xA9");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Zoë Dupré\t\tStraße 5\tname\tZoë Dupré\n");
  EXPECT_EQ(run.err, "");
  const testing::CommandRun mutt = testing::run_cardoro(names.h.dir(), "--query golf --mutt");
  EXPECT_EQ(mutt.status, 0) << mutt.err;
  EXPECT_EQ(mutt.out,
            "Searching 4 records... 2 matching\n"
            "ann@example.org\tAnn Lee\t555-0100\n"
            "ann.lee@work.example\tAnn Lee\t555-0100\n");
  EXPECT_EQ(names.saved_files(), before);
  // The -A lists dot files too, so a lock or temporary file left behind would also show.
  const testing::CommandRun files = testing::run_command("ls -A", names.h.dir());
  EXPECT_EQ(files.out, "CATEGORY.ZD0\nCOUNT.ZD0\nDATA.ZD0\nIDENTITY.TXT\nINDEX.ZD0\nSETUP.ZD0\n");
}

// Status 0 means something was found, 1 that nothing was, and 2 that the arguments were wrong.
// Only the last of these writes an error; an unsuccessful search leaves the error output empty.
TEST(QueryCommand, EndsWithTheStatusOfWhatItFound) {
  const struct {
    const char* arguments;
    int status;
    std::string out;
    std::string first_error_line;
  } cases[] = {
      {"--query xyzzy", 1, "", ""},
      {"--query xyzzy --mutt", 1, "Searching 4 records... none matching\n", ""},
      {"--query", 2, "", "cardoro: --query needs the text to search for"},
      {"--query a b", 2, "", "cardoro: too many arguments"},
      {"--query a --mutt b", 2, "", "cardoro: too many arguments"},
      {"--mutt", 2, "", "cardoro: --mutt goes only with --query"},
  };
  // One names file serves all the cases, since a query leaves it as it was.
  QueryNamesFile names;
  for (const auto& c : cases) {
    const testing::CommandRun run = testing::run_cardoro(names.h.dir(), c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments;
    EXPECT_EQ(run.out, c.out) << c.arguments;
    // Only the first line is compared, so more text may follow the error. With no newline in the
    // output, find gives npos and substr takes all of it, which keeps the empty case exact.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.first_error_line) << c.arguments;
  }
  // A folder without a names file also ends with status 1, like a search without a match; the
  // message on the error output is what tells the two apart.
  testing::TempDir empty;
  const testing::CommandRun run = testing::run_cardoro(empty.path(), "--query ann");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "cardoro: File not found (CATEGORY.ZD0)");
}

}  // namespace
}  // namespace cardoro
