// The print dialogue before the run: the Format and Which Data menus and the exclusion of
// notecards, the Sequence menu with its status line, the typed answers and the small menus.
#include "print/print_options.hpp"

#include <gtest/gtest.h>

#include "print/print_questions.hpp"
#include "print_fixture.hpp"
#include "support/case_name.hpp"

namespace cardoro {
namespace {

using testing::CaseName;
using testing::PrintTest;

// The program as it stands in the Print operation.
struct Harness : testing::Harness {
  // Within this namespace the name hides testing::Harness, so DialogueTest and the parameterised
  // suites start with the operation already set. PrintTest keeps the base Harness and sets the
  // operation in its own SetUp.
  Harness() { state.current_operation = 6; }
};

// A dialogue on the screen of the Print operation.
struct DialogueTest : ::testing::Test {
  Harness h;
  // The menus append their picks to this text, so a test that checks the status line sees "Print"
  // followed by a comma and the pick.
  void SetUp() override { h.state.status_text = "Print"; }
};

// A key script and the state it must leave behind. In which_data, 0 means that the second menu
// left no pick and 10 that it was quit.
struct FormatCase {
  const char* name;
  const char* keys;
  int print_format;
  const char* excluded_type;
  int which_data;
};

// GoogleTest finds this overload by argument-dependent lookup when it reports a failing parameter,
// so it has to stay in the namespace of FormatCase.
void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << c.name << " (keys " << c.keys << ")";
}

class FormatPick : public ::testing::TestWithParam<FormatCase> {};

// The first key answers the Format menu and a second one, where the script has it, answers Which
// Data. A format that asked for more than its script holds would run out of keys, and one that
// asked for less would leave a key over, so the last check also pins down which formats open the
// second menu.
TEST_P(FormatPick, DecidesWhetherTheSearchesLeaveNotecardsOut) {
  const FormatCase& c = GetParam();
  Harness h;
  h.type(c.keys);
  choose_print_format(h.state);
  EXPECT_EQ(h.state.print_format, c.print_format);
  EXPECT_EQ(h.state.excluded_type, c.excluded_type);
  EXPECT_EQ(h.state.which_data, c.which_data);
  EXPECT_EQ(h.terminal.keys_left(), 0u);
}

// For Page Size and the Address Book the line runs between picks 3 and 4: "53" gives which_data 3
// and leaves notecards out, while "54" gives 4 and keeps them. A quit gives 10, which is outside 1
// to 3, so notecards stay in there too. Letters work like digits: in "5N" the N picks item 2,
// Name/Address.
INSTANTIATE_TEST_SUITE_P(
    Formats, FormatPick,
    ::testing::Values(FormatCase{"OneUpLabels", "1", 1, "n", 0},
                      FormatCase{"TwoUpLabels", "2", 2, "n", 0},
                      FormatCase{"ThreeUpLabels", "3", 3, "n", 0},
                      FormatCase{"CustomLabels", "C", 7, "n", 0},
                      // Page Size leaves notecards out only when it prints names and addresses.
                      FormatCase{"PageSizeTelephoneName", "51", 5, "n", 1},
                      FormatCase{"PageSizeNameAddressByLetter", "5N", 5, "n", 2},
                      FormatCase{"PageSizePhoneNameAddress", "53", 5, "n", 3},
                      FormatCase{"PageSizeWithComments", "54", 5, "", 4},
                      FormatCase{"PageSizeAllData", "56", 5, "", 6},
                      FormatCase{"PageSizeQuitInWhichData", "5q", 5, "", 10},
                      // File Cards and Setup Printer always include notecards.
                      FormatCase{"FileCardsTelephoneName", "F1", 6, "", 1},
                      FormatCase{"FileCardsByNumberWithRecordDetails", "6R", 6, "", 5},
                      FormatCase{"SetupPrinter", "S", 8, "", 0},
                      // The Address Book, like Page Size, leaves notecards out with names and
                      // addresses only.
                      FormatCase{"AddressBookTelephoneName", "A1", 4, "n", 1},
                      FormatCase{"AddressBookPhoneNameAddress", "A3", 4, "n", 3},
                      FormatCase{"AddressBookWithComments", "A4", 4, "", 4},
                      FormatCase{"AddressBookQuitInWhichData", "Aq", 4, "", 10},
                      FormatCase{"EscLeavesTheFormatMenu", "{Esc}", 10, "", 0}),
    CaseName());

// No key is scripted, so the menu is drawn and the run stops at its first wait, which leaves the
// finished screen to be read. The leftover Quit label must have given way to Help on row 10.
TEST_F(DialogueTest, TheFormatMenuOffersEveryFormatWithHelpOnEightKeys) {
  h.state.legend.left_key_label = " Quit  ";  // left by an earlier "Which Rec#? "
  testing::run_until_waiting(h, choose_print_format);
  EXPECT_EQ(h.text(7, 21, 6), "Format");
  const std::vector<std::pair<int, std::string>> rows = {
      {9, " 1 - 1 Up Labels"},    {10, " 2 - 2 Up Labels"},
      {11, " 3 - 3 Up Labels"},   {12, std::string(16, ' ')},
      {13, " 4 - Address Book"},  {14, " 5 - Page Size"},
      {15, " 6 - File Cards"},    {16, " 7 - Custom Labels"},
      {17, std::string(16, ' ')}, {18, " 8 - Setup Printer (Compress, etc)"},
  };
  for (const auto& [row, text] : rows)
    EXPECT_EQ(h.text(row, 16, static_cast<int>(text.size())), text) << "row " << row;
  EXPECT_EQ(h.text(19, 16, 25), " Q - Quit (or ESCape key)");
  // A key's label stands one row below its name, with the left keys from column 60 and the right
  // ones from column 72. F7 is on row 18, so the Help on row 19 at column 72 belongs to the eighth
  // key.
  EXPECT_EQ(h.text(18, 60, 7), "  F7   ");
  EXPECT_EQ(h.text(19, 72, 7), " Help  ");
  EXPECT_EQ(h.text(10, 60, 7), " Help  ");
  EXPECT_EQ(h.state.legend.help_page, 13);
}

TEST_F(DialogueTest, TheWhichDataItemsNameOneMorePartEach) {
  testing::run_until_waiting(h, choose_which_data);
  EXPECT_EQ(h.text(7, 21, 10), "Which Data");
  EXPECT_EQ(h.text(9, 12, 19), " 1 - Telephone/Name");
  EXPECT_EQ(h.text(11, 12, 17), " 2 - Name/Address");
  EXPECT_EQ(h.text(13, 12, 23), " 3 - Phone/Name/Address");
  EXPECT_EQ(h.text(15, 12, 32), " 4 - Comments/Phone/Name/Address");
  EXPECT_EQ(h.text(17, 12, 42), " 5 - Rec#/Cats/Comments/Phone/Name/Address");
  EXPECT_EQ(h.text(19, 12, 13), " 6 - All data");
  // Help on six keys: F6 shown, F7 not.
  EXPECT_EQ(h.text(15, 72, 7), "  F6   ");
  EXPECT_EQ(h.text(18, 60, 7), std::string(7, ' '));
  EXPECT_EQ(h.state.legend.help_page, 77);
}

// Item 4 reads "Comments/Phone/Name/Address". Its first fourteen characters are "Comments/Phone",
// which go behind "Print" after a comma and a blank.
TEST_F(DialogueTest, AWhichDataPickAddsItsFirstFourteenCharactersToTheStatusLine) {
  h.type("4");
  choose_which_data(h.state);
  EXPECT_EQ(h.state.which_data, 4);
  EXPECT_EQ(h.state.status_text, "Print, Comments/Phone");
}

// The menu is opened without the Format menu before it, so the test sets the format and the
// excluded type itself. SetUp's "Print, 1 Up Labels" then gains ", No Notes" for the "n" and ", 3
// Recs" for the three selected records.
TEST_F(PrintTest, TheSequenceMenuFollowsNoNotesAndTheRecordTotal) {
  for (int i = 0; i < 3; ++i) add_business("K" + std::to_string(i), "Firm");
  select_all();
  h.state.print_format = 1;
  h.state.excluded_type = "n";
  h.state.legend.left_key_label = " Quit  ";
  h.type("q");
  run(choose_sequence);
  EXPECT_EQ(h.text(7, 21, 8), "Sequence");
  EXPECT_EQ(h.text(9, 16, 18), " 1 - Last Name/Key");
  EXPECT_EQ(h.text(11, 16, 12), " 2 - Re-sort");
  EXPECT_EQ(h.text(13, 16, 14), " 3 - File Rec#");
  // The text is 36 characters long; the 37th must be blank, which shows that nothing follows the
  // total.
  EXPECT_EQ(h.row(25).substr(0, 37), "Print, 1 Up Labels, No Notes, 3 Recs ");
  EXPECT_EQ(h.text(10, 60, 7), " Help  ");
  EXPECT_EQ(h.text(10, 72, 7), std::string(7, ' '));  // help on one key only
  // Quit prints nothing and never touches the printer.
  EXPECT_EQ(h.printer_sink.opens, 0);
  EXPECT_EQ(h.state.editor.editor_answer, "");
}

// The excluded type is left as a new state has it, so no "No Notes" part comes between the format
// text and ", 2 Recs".
TEST_F(PrintTest, WithNotecardsIncludedTheStatusLineHasOnlyTheTotal) {
  add_business("K", "Firm");
  add_business("L", "Firm");
  select_all();
  h.state.print_format = 6;
  h.state.status_text = "Print, File Cards, All data";
  h.type("{Esc}");
  run(choose_sequence);
  EXPECT_EQ(h.state.status_text, "Print, File Cards, All data, 2 Recs");
}

// Four answers are refused: 0, an empty one, letters, and 0.5, which is not rounded up to one. The
// fifth, 2.7, is accepted and keeps its fraction.
TEST_F(DialogueTest, CopiesAreAskedAgainWithoutABeepUntilTheyAreAtLeastOne) {
  h.type("0{Enter}{Enter}ab{Enter}0.5{Enter}2.7{Enter}");
  ask_copies(h.state);
  EXPECT_EQ(h.state.PrintJob.copies, 2.7);
  EXPECT_EQ(h.terminal.beeps(), 0);
  EXPECT_EQ(h.text(7, 2, 18), "Copies (1-999) 2.7");
}

// The answers 0.5, 12 and 11.5 cost one beep each and 1.5 ends the question. The underscore after
// 1.5 shows that the last character of the refused 11.5 has been wiped from the field.
TEST_F(DialogueTest, TheLabelHeightBeepsOutsideOneToElevenInches) {
  h.type("0.5{Enter}12{Enter}11.5{Enter}1.5{Enter}");
  ask_label_height(h.state);
  EXPECT_EQ(h.state.PrintJob.label_height, 1.5);
  EXPECT_EQ(h.terminal.beeps(), 3);
  EXPECT_EQ(h.text(7, 2, 28), "Height in inches (1-11) 1.5_");
}

// Fractions are cut, not rounded: 3.7 gives 3. An empty answer, letters, zero and negative numbers
// all end as 1 without a second question, since each script holds a single Enter.
TEST_F(DialogueTest, AnyLeftMarginBelowOneCountsAsOne) {
  const std::vector<std::pair<const char*, int>> cases = {
      {"{Enter}", 1},   {"0{Enter}", 1},   {"-4{Enter}", 1},
      {"xy{Enter}", 1}, {"3.7{Enter}", 3}, {"99{Enter}", 99},
  };
  for (const auto& [keys, margin] : cases) {
    h.type(keys);
    ask_left_margin(h.state);
    EXPECT_EQ(h.state.PrintJob.left_margin, margin) << keys;
  }
  EXPECT_EQ(h.text(7, 2, 34), "Left Margin Spaces (default=1): 99");
}

// The second, empty answer replaces the earlier title, so the old one is not offered or kept as a
// default.
TEST_F(DialogueTest, TheTitleIsTakenAsTyped) {
  h.type("Members 1990{Enter}");
  ask_title(h.state);
  EXPECT_EQ(h.state.PrintJob.print_title, "Members 1990");
  h.type("{Enter}");
  ask_title(h.state);
  EXPECT_EQ(h.state.PrintJob.print_title, "");
  EXPECT_EQ(h.text(7, 2, 18), "Title (optional): ");
}

struct PaperCase {
  const char* name;
  int page_eject;
  const char* keys;
  const char* continuous_paper;
  int menu_pick;
};

void PrintTo(const PaperCase& c, std::ostream* os) {
  *os << c.name << " (page eject " << c.page_eject << ", keys " << c.keys << ")";
}

class PaperMenu : public ::testing::TestWithParam<PaperCase> {};

// In the cases with an empty script, opening the menu would run out of keys and fail the test.
// There the function itself must replace the leftover 10, which would otherwise read as a quit.
TEST_P(PaperMenu, IsAskedOnlyWithTheDefaultEject) {
  const PaperCase& c = GetParam();
  Harness h;
  h.state.SetupSettings.page_eject = static_cast<std::int16_t>(c.page_eject);
  h.state.menu.menu_pick = 10;  // left by an earlier menu
  h.type(c.keys);
  EXPECT_EQ(choose_paper(h.state), c.menu_pick);
  EXPECT_EQ(h.state.PrintJob.continuous_paper, c.continuous_paper);
  EXPECT_EQ(h.state.menu.menu_pick, c.menu_pick);
  EXPECT_EQ(h.terminal.keys_left(), 0u);
}

// After a quit continuous_paper is "y", just as after picking continuous paper, so a caller can
// tell the two apart only by the pick: 10 against 2.
INSTANTIATE_TEST_SUITE_P(Ejects, PaperMenu,
                         ::testing::Values(PaperCase{"SingleSheetsPicked", 0, "1", "n", 1},
                                           PaperCase{"ContinuousPickedByLetter", 0, "C", "y", 2},
                                           PaperCase{"QuitKeepsContinuous", 0, "q", "y", 10},
                                           PaperCase{"StandardEjectIsNotAsked", 12, "", "y", 2},
                                           PaperCase{"AnEjectCodeOfItsOwnIsNotAsked", 27, "", "y",
                                                     2}),
                         CaseName());

// The refused "3" beeps once and leaves the menu open for the "2". Escape stores 10 in the same
// field as a real pick, so card_size must be checked for it before it is used as a size.
TEST_F(DialogueTest, TheSmallMenusOfCardsAndSides) {
  h.type("3");  // no third item
  h.type("2");
  choose_card_size(h.state);
  EXPECT_EQ(h.state.PrintJob.card_size, 2);
  EXPECT_EQ(h.terminal.beeps(), 1);
  EXPECT_EQ(h.text(7, 21, 9), "Card Size");
  EXPECT_EQ(h.text(9, 16, 14), " 1 - 2 1/6 x 4");
  EXPECT_EQ(h.text(11, 16, 10), " 2 - 3 x 5");
  h.type("B");
  choose_print_sides(h.state);
  EXPECT_EQ(h.state.PrintJob.print_sides, 2);
  EXPECT_EQ(h.text(7, 21, 11), "Print Pages");
  EXPECT_EQ(h.text(11, 16, 15), " 2 - Both Sides");
  h.type("{Esc}");
  choose_card_size(h.state);
  EXPECT_EQ(h.state.PrintJob.card_size, 10);
}

}  // namespace
}  // namespace cardoro
