// File cards in both sizes, the printer codes kept on notecards, and the printer check that comes
// before every run.
#include <gtest/gtest.h>

#include "core/main_menu.hpp"
#include "print/print_options.hpp"
#include "print_fixture.hpp"
#include "support/case_name.hpp"

namespace cardoro {
namespace {

using namespace testing;

struct CardTest : PrintTest {
  // Writes the print choices straight into the state, so a test types only the keys that follow:
  // the sequence when several records are selected, the printer check, then the card size.
  void use_cards(int which_data) {
    h.state.print_format = 6;
    h.state.which_data = which_data;
    h.state.excluded_type = "";
  }
};

// Each card takes one blank line above its ten lines, `trailing` below them and one more to close:
// 1 + 10 + 1 + 1 = 13 lines for the small card, 1 + 10 + 6 + 1 = 18 for the large one. At six
// lines an inch that gives the 2 1/6 and 3 inches of the case names.
struct CardSizeCase {
  const char* name;
  const char* key;
  int indent;
  int trailing;  // blank lines after the card's ten lines
};

void PrintTo(const CardSizeCase& c, std::ostream* os) {
  *os << c.name << " (key " << c.key << ")";
}

class CardSizes : public CardTest, public ::testing::WithParamInterface<CardSizeCase> {};

TEST_P(CardSizes, AllTenLinesOfEveryCardWithTheFeedsOfItsSize) {
  const CardSizeCase& c = GetParam();
  NameRecord ann =
      name_record("p", "Smith", "Ann", {"12 Oak St", "Apt 2", "Springfield"}, "(555) 123-4567");
  ann.text_lines = {"Likes tea", "", "Two cats", "Calls on Sundays", "", "", ""};
  ann.categories = "AB";
  ann.date_changed = "021590";
  add(ann);
  add_notecard("MEMO", {"Buy stamps", "", "", "", "", "", "Return books"});
  select_all();
  use_cards(6);
  h.type("3x");
  h.type(c.key);
  run(choose_sequence);
  const std::string in = spaces(c.indent);
  // Even an empty text is a full line here, the indent plus 38 blanks, so it must not be swapped
  // for feed(1).
  const auto text = [&](const std::string& t) { return line(in + pad(t, 38)); };
  std::string expected = feed(1);
  // The dot leader stretches to fill the 38 columns: 10 characters of name, 14 dots and 14 of
  // phone.
  expected += text("Smith, Ann" + std::string(14, '.') + "(555) 123-4567");
  expected += text("12 Oak St") + text("Apt 2") + text("Springfield");
  expected += text(" Rec# 1  Cat(s): AB  Type: P");
  // With the name, three address lines, the record line and the dates, a person's card has room
  // for only the first four of the seven text lines.
  expected += text("Likes tea") + text("") + text("Two cats") + text("Calls on Sundays");
  expected += text("Added: 12-31-89  Changed: 02-15-90");
  // The two lines are the one that closes this card and the one that opens the next.
  expected += feed(c.trailing) + feed(2);
  // A notecard reaches ten lines differently: title, record line, all seven text lines and the
  // dates.
  expected += text("* MEMO") + text(" Rec# 2  Type: N") + text("Buy stamps");
  for (int i = 0; i < 5; ++i) expected += text("");
  expected += text("Return books") + text("Added: 12-31-89  Changed: no");
  expected += feed(c.trailing) + feed(1);
  EXPECT_EQ(printed(), expected);
  EXPECT_EQ(h.text(14, 4, 13), "Number 2 of 2");
}

INSTANTIATE_TEST_SUITE_P(Sizes, CardSizes,
                         ::testing::Values(CardSizeCase{"TwoAndASixthByFour", "1", 2, 1},
                                           CardSizeCase{"ThreeByFive", "2", 7, 6}),
                         CaseName());

// With a single record there is no sequence key: x answers the printer check and 1 picks the size.
// The nine unused slots come out as plain feed lines, without indent or padding, and the card
// still takes 1 + 1 + 9 + 1 + 1 = 13 lines.
TEST_F(CardTest, SlotsThatNoPieceFilledPrintAsOneBlank) {
  add_person("Ann", "Smith", {"12 Oak St"}, "555-1234");
  select({1});
  use_cards(1);
  h.type("x1");
  run(choose_sequence);
  std::string expected = feed(1) + line("  Smith, Ann" + std::string(20, '.') + "555-1234");
  expected += feed(9) + feed(1) + feed(1);
  EXPECT_EQ(printed(), expected);
}

// The size is asked after the printer has been opened, so quitting here has to close it again.
TEST_F(CardTest, QuitInTheCardSizeMenuClosesThePrinterWithoutOutput) {
  add_person("Ann", "Smith");
  select({1});
  use_cards(6);
  h.type("xq");
  run(choose_sequence);
  EXPECT_EQ(h.printer_sink.opens, 1);
  EXPECT_FALSE(h.printer_sink.is_open);
  EXPECT_EQ(printed(), "");
}

TEST_F(CardTest, ThePrinterCheckComesBeforeThePrinterIsOpened) {
  add_person("Ann", "Smith");
  select({1});
  use_cards(6);
  // No key is typed, so the run stops at the check itself, with the printer still unopened.
  run_until_waiting(h, choose_sequence);
  EXPECT_EQ(h.text(8, 7, 32), "Check printer loaded with forms.");
  EXPECT_EQ(h.text(10, 7, 31), "If printer off, turn it on now.");
  EXPECT_EQ(h.text(12, 7, 26), "(Push any key to continue)");
  EXPECT_EQ(h.colors(12, 7), std::make_pair(0, 7));
  EXPECT_EQ(h.printer_sink.opens, 0);
}

struct CodesCase {
  const char* name;
  std::vector<std::string> lines;
  std::string sent;
};

void PrintTo(const CodesCase& c, std::ostream* os) {
  *os << c.name;
}

class SetupCodes : public PrintTest, public ::testing::WithParamInterface<CodesCase> {};

TEST_P(SetupCodes, SendsTheNumbersOfNotecardLinesAsSingleBytes) {
  // The numbers in this person's address and phone must not reach the printer; only the notecard's
  // lines are read for codes.
  add_person("Ann", "Smith", {"27 15"}, "27");
  add_notecard("CODES", GetParam().lines);
  select_all();
  h.state.print_format = 8;
  h.type("3x");
  run(choose_sequence);
  EXPECT_EQ(printed(), GetParam().sent);
  EXPECT_FALSE(h.printer_sink.is_open);
  EXPECT_EQ(h.text(7, 2, 30), "Printing (use ESCape to pause)");
  EXPECT_EQ(h.text(14, 4, 6), spaces(6));  // no progress count
}

// The expected bytes "\xff" and "A" are separate literals because a hex escape would otherwise
// take the A as another digit.
INSTANTIATE_TEST_SUITE_P(
    Lines, SetupCodes,
    ::testing::Values(
        // 1000 is too long, 0 is out of range and a letter reads as 0.
        CodesCase{"NumbersOutOfRangeAreLeftOut", {"27 15 1000 0 x"}, "\x1b\x0f"},
        // A code that ends in the last of the 29 characters.
        CodesCase{"ACodeInTheLastCharacters", {"Compressed" + spaces(17) + "15"}, "\x0f"},
        CodesCase{"FractionsNegativesAndTheLastLine",
                  {"2.9 -3 255 256", "", "", "", "", "", "  65  "},
                  "\x02\xff"
                  "A"},
        CodesCase{"WordsBeforeTheCodes", {"Letter quality: 27 120 1"}, "\x1b\x78\x01"}),
    CaseName());

TEST_F(PrintTest, SetupPrinterSendsTheCodesOfEveryLineInOneWrite) {
  add_person("Ann", "Smith", {"27 15"}, "27");
  add_notecard("CODES", {"27 15", "", "18 1"});
  select_all();
  h.state.print_format = 8;
  h.type("3x");
  run(choose_sequence);
  EXPECT_EQ(printed(), "\x1b\x0f\x12\x01");
  // The codes of both filled lines are gathered first: one write per line would give the same
  // bytes but a count of 2.
  EXPECT_EQ(h.printer_sink.writes, 1);
}

TEST_F(PrintTest, TheSelectionForPrintHoldsAtMost101TypedRecordNumbers) {
  add_business("K", "Firm");
  h.state.current_operation = 6;
  std::string keys;
  // The same record is typed each time, so repeats count towards the limit: 101 are taken and the
  // 102nd is refused with the one beep.
  for (int i = 0; i < 102; ++i) keys += "1{Enter}";
  h.type(keys);
  // The script runs out at the field read again after the refused number.
  run_until_waiting(h, choose_by_record_number);
  EXPECT_EQ(h.state.selection_count, 101);
  EXPECT_EQ(h.terminal.beeps(), 1);
  EXPECT_EQ(h.text(7, 2, 16), "Which Rec#? ____");
}

TEST_F(PrintTest, ARecordTypedTwiceIsPrintedTwiceInTypingOrder) {
  for (const char* name : {"A", "B", "C", "D", "E", "F", "G", "H", "I"}) add_business(name, name);
  select({5, 9, 5});
  h.state.print_format = 1;
  h.type("3x");
  run(choose_sequence);
  std::string expected;
  for (const char* name : {"E", "I", "E"}) {
    // Each label is four lines of 23 columns with a blank line on either side, so two blank lines
    // fall between labels and one at each end of the run.
    expected += feed(expected.empty() ? 1 : 2) + line(pad(name, 23));
    for (int i = 0; i < 3; ++i) expected += line(spaces(23));
  }
  EXPECT_EQ(printed(), expected + feed(1));
}

}  // namespace
}  // namespace cardoro
