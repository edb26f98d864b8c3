// Address and custom labels as the printer receives them: rows of one to three labels, copies of
// a single record, laser sheets of ten rows, custom heights and margins, and the Esc pause.
#include <gtest/gtest.h>

#include "print/label_layouts.hpp"
#include "print/print_options.hpp"
#include "print/record_pieces.hpp"
#include "print_fixture.hpp"
#include "support/case_name.hpp"

namespace cardoro {
namespace {

using namespace testing;

// These are the numbers of width choices, not widths. Expected lines must be padded with 23 or 24
// blanks and characters separately, so changing a constant here means changing the padding in the
// tests that use it.
constexpr int kNonLaser23 = 2;  // label width choice "2 1/2 inch": 23 characters
constexpr int kLaser = 1;       // "Laser (2 5/8)": 24 characters

struct LabelTest : PrintTest {
  void use_labels(int format, int width_choice) {
    h.state.print_format = format;
    h.state.excluded_type = "n";
    h.state.SetupSettings.label_width_choice = static_cast<std::int16_t>(width_choice);
  }
  // The four lines of a label of a record without address, 23 wide.
  static std::vector<std::string> bare_label(const std::string& name, int width) {
    // The name must not be longer than the width: pad would ask for a negative number of blanks,
    // which turns into a huge size when cast and makes the string constructor throw.
    return {pad(name, width), spaces(width), spaces(width), spaces(width)};
  }
};

// Five copies at three across make one full row and one of two. Because a single record is
// selected, the script holds no key for the Sequence menu and answers the Copies question instead;
// scripts for several records do the reverse.
TEST_F(LabelTest, OneRecordInFiveCopiesThreeAcrossPrintsRowsOfThreeAndTwo) {
  add_person("Ann", "Smith", {"12 Oak St", "Springfield"});
  select({1});
  use_labels(3, kNonLaser23);
  h.state.records_read_count = 7;  // left by an earlier run
  h.type("x");                     // printer check
  h.type("5{Enter}");              // copies
  run(choose_sequence);
  const std::vector<std::string> label = {"Ann Smith" + spaces(14), "12 Oak St" + spaces(14),
                                          "Springfield" + spaces(12), spaces(23)};
  // One feed line precedes the first row and two separate rows, so four label lines plus two make
  // a pitch of six lines. One more feed line closes the run.
  std::string expected = feed(1);
  for (const std::string& l : label) expected += line(l + "   " + l + "   " + l);
  expected += feed(2);
  // A short row ends after its last label. The third column is not filled with blanks, so these
  // lines are 23 + 3 + 23 = 49 characters long.
  for (const std::string& l : label) expected += line(l + "   " + l);
  expected += feed(1);
  EXPECT_EQ(printed(), expected);
  EXPECT_EQ(h.state.records_read_count, 1);  // read once for all copies
  // The counter on the screen counts records, not copies: five labels of one record still show 1
  // of 1.
  EXPECT_EQ(h.text(14, 4, 14), "Number 1 of 1 ");
  EXPECT_EQ(h.text(7, 2, 30), "Printing (use ESCape to pause)");
  EXPECT_FALSE(h.printer_sink.is_open);
  EXPECT_EQ(h.state.editor.editor_answer, "");
}

TEST_F(LabelTest, AFractionOfCopiesPrintsTheWholeLabelsBelowIt) {
  add_business("ACME", "Acme Tools");
  select({1});
  use_labels(2, kNonLaser23);
  // 2.9 copies give two labels, which fill one row at two across. Rounding up would add a second
  // row and change the printed bytes.
  h.type("x2.9{Enter}");
  run(choose_sequence);
  std::string expected = feed(1);
  for (const std::string& l : bare_label("Acme Tools", 23)) expected += line(l + "   " + l);
  expected += feed(1);
  EXPECT_EQ(printed(), expected);
}

// Slots 1 to 3 hold CAT, ANT and BEE with re-sort values 2, 3 and 1, so key order, re-sort order
// and slot order all differ. A pick that sorted by the wrong field could not pass by chance.
TEST_F(LabelTest, TheSequenceDecidesTheOrderOfTheLabels) {
  add(NameRecord{"b", "CAT", "Cat Co", "", {}, {}, "", "", "", ""}, "2");
  add(NameRecord{"b", "ANT", "Ant Co", "", {}, {}, "", "", "", ""}, "3");
  add(NameRecord{"b", "BEE", "Bee Co", "", {}, {}, "", "", "", ""}, "1");
  const std::vector<std::pair<const char*, std::vector<std::string>>> cases = {
      {"1", {"Ant Co", "Bee Co", "Cat Co"}},
      {"2", {"Bee Co", "Cat Co", "Ant Co"}},
      {"3", {"Cat Co", "Ant Co", "Bee Co"}},
  };
  for (const auto& [pick, names] : cases) {
    // The selection is rebuilt in slot order and the printed bytes are cleared for each pick, so
    // that no case depends on the order or output left by the one before.
    select_all();
    h.printer_sink.bytes.clear();
    use_labels(1, kNonLaser23);
    h.type(pick);
    h.type("x");
    run(choose_sequence);
    std::string expected;
    for (const std::string& name : names) {
      expected += feed(expected.empty() ? 1 : 2);
      for (const std::string& l : bare_label(name, 23)) expected += line(l);
    }
    expected += feed(1);
    EXPECT_EQ(printed(), expected) << "sequence " << pick;
  }
}

// The expected end of a sheet is a function because the default eject depends on how many lines
// the sheet already holds, while a form feed does not. The lambdas passed in must capture nothing
// to convert to this plain function pointer.
struct SheetEndCase {
  const char* name;
  int page_eject;
  // What ends a sheet that holds `lines` lines.
  std::string (*sheet_end)(int lines);
};

// GoogleTest finds this overload by argument type and uses it to describe the parameter in a
// failure message. Without it the struct would be shown as raw bytes.
void PrintTo(const SheetEndCase& c, std::ostream* os) {
  *os << c.name << " (page eject " << c.page_eject << ")";
}

// LabelTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class LaserSheets : public LabelTest, public ::testing::WithParamInterface<SheetEndCase> {};

// Thirty labels fill ten rows of three, so the 31st record is the smallest case that needs a
// second sheet. It shows both ends: the eject in the middle of the run and the one after the last
// label.
TEST_P(LaserSheets, ThreeAcrossEjectAfterThirtyLabelsAndAtTheEnd) {
  h.state.SetupSettings.page_eject = static_cast<std::int16_t>(GetParam().page_eject);
  for (int n = 1; n <= 31; ++n) add_business("K" + std::to_string(n), "Firm " + std::to_string(n));
  select_all();
  use_labels(3, kLaser);
  h.type("3");         // File Rec#
  h.type("x");         // printer check
  h.type("2{Enter}");  // left margin
  run(choose_sequence);
  // A row of three is 2 + 24 + 3 + 24 + 3 + 24 = 80 characters: the channel must not break it.
  std::string expected;
  for (int row = 0; row < 10; ++row) {
    expected += feed(row == 0 ? 1 : 2);
    // Labels are numbered across, then down: row 0 holds firms 1 to 3, and row 9 with k = 3 gives
    // 3 x 9 + 3 = 30.
    const auto label = [&](int k) { return pad("Firm " + std::to_string(3 * row + k), 24); };
    expected += line("  " + label(1) + "   " + label(2) + "   " + label(3));
    for (int i = 0; i < 3; ++i) expected += line(spaces(80));
  }
  // Ten rows: 1 + 4 + 9 x (2 + 4) = 59 lines.
  expected += GetParam().sheet_end(59);
  // The second sheet starts again with a single feed line. Its only label is 2 + 24 = 26
  // characters wide, and the feed line plus four label lines make the 5 passed to sheet_end.
  expected += feed(1) + line("  " + pad("Firm 31", 24));
  for (int i = 0; i < 3; ++i) expected += line(spaces(26));
  expected += GetParam().sheet_end(5);
  EXPECT_EQ(printed(), expected);
  EXPECT_EQ(h.text(14, 4, 16), "Number 31 of 31 ");
}

// A sheet has 66 lines. With the default eject the first sheet gets 66 - 59 = 7 feed lines and the
// second 66 - 5 = 61; with eject code 12 each sheet ends in one form feed byte, whatever it holds.
INSTANTIATE_TEST_SUITE_P(Ejects, LaserSheets,
                         ::testing::Values(SheetEndCase{"DefaultEjectFeedsToTheSheetEnd", 0,
                                                        [](int lines) { return feed(66 - lines); }},
                                           SheetEndCase{"StandardEjectSendsAFormFeed", 12,
                                                        [](int) { return std::string("\x0c"); }}),
                         CaseName());

TEST_F(LabelTest, CustomLabelsOneAndAHalfInchesHigh) {
  add_person("Ann", "Smith", {"12 Oak St"});
  add_business("ACME", "Acme Tools", {"Box 9", "Dock 4", "Port Town"});
  select_all();
  // Format 7 does not follow the width choice set here: its lines are expected to be 33 characters
  // wide, after the indent.
  use_labels(7, kNonLaser23);
  h.type("3x");
  h.type("4{Enter}");    // margin: the indent of the one label across
  h.type("1.5{Enter}");  // height
  run(choose_sequence);
  const std::string indent = spaces(4);
  std::string expected = feed(1);
  expected += line(indent + pad("Ann Smith", 33)) + line(indent + pad("12 Oak St", 33));
  expected += line(indent + spaces(33)) + line(indent + spaces(33));
  expected += feed(5);  // 6 x 1.5 - 4
  expected += line(indent + pad("Acme Tools", 33)) + line(indent + pad("Box 9", 33));
  expected += line(indent + pad("Dock 4", 33)) + line(indent + pad("Port Town", 33));
  // The height sets the distance between labels only. After the last one a single feed line
  // follows, not the five used above.
  expected += feed(1);
  EXPECT_EQ(printed(), expected);
}

TEST_F(LabelTest, ACustomLabelWithAWideMarginIsNotBrokenByTheChannel) {
  add_business("ACME", "Acme Tools");
  select({1});
  use_labels(7, kNonLaser23);
  // The answers are, in order, the printer check, one copy, a margin of 50 and a height of 1 inch.
  // Margin and text make 50 + 33 = 83 characters, and each line must still end in just one CR LF,
  // at its end.
  h.type("x1{Enter}50{Enter}1{Enter}");
  run(choose_sequence);
  std::string expected = feed(1) + line(spaces(50) + pad("Acme Tools", 33));
  for (int i = 0; i < 3; ++i) expected += line(spaces(83));
  expected += feed(1);
  EXPECT_EQ(printed(), expected);
}

// The person comes first and has all three address lines filled. If the card's empty address did
// not replace them, Oak St, Springfield and USA would show up again in the right column.
TEST_F(LabelTest, ANotecardChosenByNumberShowsStarAndKeyAndNoLeftOverAddress) {
  add_person("Ann", "Smith", {"12 Oak St", "Springfield", "USA"}, "555-1234");
  add_notecard("PRINTER", {"27 15"});
  // Slots are put straight into the selection, so the card is printed although excluded_type is
  // "n".
  select({1, 2});
  use_labels(2, kNonLaser23);
  h.type("3x");
  run(choose_sequence);
  const std::vector<std::string> lines = {
      pad("Ann Smith", 23) + "   " + pad("* PRINTER", 23),
      pad("12 Oak St", 23) + "   " + spaces(23),
      pad("Springfield", 23) + "   " + spaces(23),
      pad("USA", 23) + "   " + spaces(23),
  };
  std::string expected = feed(1);
  for (const std::string& l : lines) expected += line(l);
  expected += feed(1);
  EXPECT_EQ(printed(), expected);
}

struct EscCase {
  const char* name;
  const char* ahead;   // keys pending at the polls
  const char* answer;  // to "Continue (Y/N)?"
  int rows;            // label rows printed
};

void PrintTo(const EscCase& c, std::ostream* os) {
  *os << c.name << " (ahead " << c.ahead << ", answer " << c.answer << ")";
}

class EscDuringLabels : public LabelTest, public ::testing::WithParamInterface<EscCase> {};

// Each case runs the same three records one across, so the number of rows printed shows at which
// poll Esc was seen and how the answer was taken. A stopped run must still send the closing feed
// line, close the printer and clear the answer.
TEST_P(EscDuringLabels, AnsweredNoStopsAfterTheCurrentRowAndStillFinishes) {
  const EscCase& c = GetParam();
  for (const char* name : {"One", "Two", "Three"}) add_business(name, name);
  select_all();
  use_labels(1, kNonLaser23);
  h.type("3x");
  // Keys typed ahead are the ones a poll finds while printing goes on. The answer is scripted
  // separately, for the moment when the program stops and waits.
  h.type_ahead(c.ahead);
  h.type(c.answer);
  run(choose_sequence);
  std::string expected;
  const char* names[] = {"One", "Two", "Three"};
  for (int row = 0; row < c.rows; ++row) {
    expected += feed(row == 0 ? 1 : 2);
    for (const std::string& l : bare_label(names[row], 23)) expected += line(l);
  }
  expected += feed(1);
  EXPECT_EQ(printed(), expected);
  EXPECT_EQ(h.text(10, 7, 17), std::string("Continue (Y/N)? ") + c.answer);
  EXPECT_FALSE(h.printer_sink.is_open);
  EXPECT_EQ(h.state.editor.editor_answer, "");
}

// One key is taken at a poll after each row. With "z{Esc}" the first poll uses up the z and the
// second finds Esc, so two rows are out before the question; a plain Esc is found after the first.
INSTANTIATE_TEST_SUITE_P(Answers, EscDuringLabels,
                         ::testing::Values(EscCase{"NoAfterTheFirstRow", "{Esc}", "n", 1},
                                           // Other keys at a poll are dropped.
                                           EscCase{"CapitalNoAfterAnOtherKey", "z{Esc}", "N", 2},
                                           EscCase{"YesPrintsOn", "{Esc}", "y", 3}),
                         CaseName());

struct NameLineCase {
  const char* name;
  const char* type;
  const char* record_name;
  const char* key;
  int width;
  const char* expected;
};

void PrintTo(const NameLineCase& c, std::ostream* os) {
  *os << c.name << " (type " << c.type << ", " << c.record_name << " " << c.key << ", width "
      << c.width << ")";
}

class NameLine : public ::testing::TestWithParam<NameLineCase> {};

// The state a run would have prepared is set by hand. Size choice 2 keeps the left margin out of
// the line and column 0 keeps the gap out, so the slot holds the name text and its padding alone.
TEST_P(NameLine, FitsTheLabelWidthKeepingTheKeyWhole) {
  const NameLineCase& c = GetParam();
  Harness h;
  h.state.print_format = 1;
  h.state.PrintRun.label_size_choice = 2;
  h.state.PrintRun.text_width = c.width;
  h.state.PrintRun.current_column = 0;
  h.state.LineBuffer.current_line = 1;
  h.state.record.record_type = c.type;
  h.state.record.name = c.record_name;
  h.state.record.key = c.key;
  compose_name_line(h.state);
  EXPECT_EQ(h.state.LineBuffer.slots[1], c.expected);
}

// For a person the key is the last name and is never shortened here. The first name gets the width
// less the key and one blank: 24 - 10 - 1 = 13, or 23 - 11 - 1 = 11 for the twelve letters of
// Christophers.
INSTANTIATE_TEST_SUITE_P(
    Records, NameLine,
    ::testing::Values(
        NameLineCase{"AShortNameIsPadded", "p", "Ann", "Smith", 23, "Ann Smith              "},
        // 20 + 10 characters on a 24-wide label: the first name is cut to 13.
        NameLineCase{"ALongFirstNameIsCut", "p", "Bartholomew Jonathan", "Richardson", 24,
                     "Bartholomew J Richardson"},
        // Exactly fitting: no cut.
        NameLineCase{"ANameThatFitsExactlyIsKept", "p", "Christopher", "Worthington", 23,
                     "Christopher Worthington"},
        // One more character: the first name loses it again.
        NameLineCase{"OneCharacterTooManyComesOffTheFirstName", "p", "Christophers", "Worthington",
                     23, "Christopher Worthington"},
        // A business label shows the business name alone, cut to the width.
        NameLineCase{"ABusinessNameStandsAloneCutToTheWidth", "b", "Consolidated Widget Makers",
                     "CONSOL", 23, "Consolidated Widget Mak"},
        NameLineCase{"ANotecardShowsItsNameAndKey", "n", "*", "PRINTER", 23,
                     "* PRINTER              "}),
    CaseName());

// The margin of 5 is set for both passes, but only size choice 1 may use it. Slot 1 takes the
// names, slot 2 the first address line, and slot 4 shows that empty lines are filled to the full
// row as well.
TEST(LabelRow, LaserRowsStartWithTheMarginAndOthersAtTheEdge) {
  Harness h;
  h.state.print_format = 2;
  h.state.PrintJob.left_margin = 5;
  h.state.PrintRun = PrintRun{};
  h.state.PrintRun.text_width = 24;
  h.state.PrintRun.column_gap = 3;
  h.state.record = NameRecord{"b", "K", "Left", "", {"a1", "", ""}, {}, "", "", "", ""};
  for (const int choice : {1, 2}) {
    h.state.PrintRun.label_size_choice = choice;
    // Column 0 must start the four lines afresh. The buffer is not cleared between the two passes,
    // so text kept from the laser pass would show up in the second one.
    h.state.PrintRun.current_column = 0;
    compose_label(h.state);
    h.state.PrintRun.current_column = 1;
    h.state.record.name = "Right";
    compose_label(h.state);
    h.state.record.name = "Left";
    const std::string start = choice == 1 ? spaces(5) : "";
    EXPECT_EQ(h.state.LineBuffer.slots[1], start + pad("Left", 24) + "   " + pad("Right", 24));
    EXPECT_EQ(h.state.LineBuffer.slots[2], start + pad("a1", 24) + "   " + pad("a1", 24));
    // An empty line is as wide as a full one: 24 + 3 + 24 = 51 blanks, after the margin if there
    // is one.
    EXPECT_EQ(h.state.LineBuffer.slots[4], start + spaces(51));
  }
}

}  // namespace
}  // namespace cardoro
