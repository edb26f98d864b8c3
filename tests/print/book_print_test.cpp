// The printed address book as the printer receives it: the sides in booklet order, one side or
// both, the rows of 1, 4 and 8 lines per entry, blank pages and rows, the cover, the feeds and
// ejects, the paper prompts, the wide book that needs a wider channel, the Esc pause and every
// way out of the dialogue before the printer is used.
#include <gtest/gtest.h>

#include "book_fixture.hpp"
#include "print/print_options.hpp"
#include "support/case_name.hpp"

namespace cardoro {
namespace {

using namespace testing;

// The settings' geometry of the fixture: margin 1, W 30, S 2; a line is 67 characters.
const Sheet kSheet{1, 30, 2};
// A side of 8 lines per page is 15 lines; 51 blank lines fill the sheet's 66.
const std::string kSideFeed = feed(51);

// Ann Smith and her phone on a 30-wide page.
const std::string kAnnEntry = "Smith, Ann" + std::string(12, '.') + "555-1234";

// The file order, no title, no preview, then print.
constexpr const char* kToPrintBook = "3{Enter}ny";

TEST(BookSheet, TheHelperDrawsTheLayoutOfTheFrame) {
  // Worked out by hand, so that the helper the tests below use is itself checked.
  EXPECT_EQ(kSheet.row("Firm 1................555-1001", ""),
            " . Firm 1................555-1001" + spaces(33) + ".");
  EXPECT_EQ(kSheet.frame('.'), " " + std::string(66, '.'));
  EXPECT_EQ(kSheet.frame(' '), " ." + spaces(64) + ".");
  EXPECT_EQ(kSheet.row(kSheet.footer(7), ""), " . " + spaces(12) + "- 7 -" + spaces(13 + 33) + ".");
  EXPECT_EQ(kSheet.row("", "").size(), 67u);
}

// Side 1 of 20 firms at 8 entries per page: entries 1..8 of page 1 beside 25..32 (none) of page 4.
Lines twenty_firms_side_one(bool higher_left) {
  Lines rows;
  for (int r = 1; r <= 8; ++r) {
    const std::string entry = BookTest::firm_entry(r);
    rows.push_back(higher_left ? kSheet.row("", entry) : kSheet.row(entry, ""));
  }
  return higher_left ? kSheet.side(rows, 4, 1) : kSheet.side(rows, 1, 4);
}

// Side 2: entries 9..16 of page 2 beside 17..20 of page 3 and four blank rows.
Lines twenty_firms_side_two() {
  Lines rows;
  for (int r = 1; r <= 8; ++r)
    rows.push_back(
        kSheet.row(BookTest::firm_entry(8 + r), r <= 4 ? BookTest::firm_entry(16 + r) : ""));
  return kSheet.side(rows, 2, 3);
}

std::string twenty_firms_book(bool both_sides) {
  return printed_lines(twenty_firms_side_one(both_sides)) + kSideFeed +
         printed_lines(twenty_firms_side_two()) + kSideFeed;
}

TEST_F(BookTest, OnOneSideEachSideShowsItsLowerPageOnTheLeft) {
  add_firms(20);
  select_all();
  use_book(1);
  h.type(kToPrintBook);
  h.type("1");  // One Side
  h.type("2");  // Continuous
  h.type("x");  // printer check
  run(choose_sequence);
  EXPECT_EQ(printed(), twenty_firms_book(false));
  EXPECT_EQ(h.text(7, 2, 30), "Printing (use ESCape to pause)");
  EXPECT_EQ(h.text(14, 4, 16), "Number 20 of 20 ");
  EXPECT_EQ(h.terminal.beeps(), 0);
  EXPECT_FALSE(h.printer_sink.is_open);
  EXPECT_EQ(h.state.editor.editor_answer, "");
  EXPECT_EQ(h.state.PrintJob.preview_mode, "");
}

TEST_F(BookTest, BothSidesPutPageFourLeftOfPageOneAndAskForTheSheetBack) {
  add_firms(20);
  select_all();
  use_book(1);
  h.type(kToPrintBook);
  h.type("2");  // Both Sides: no Paper menu
  h.type("x");  // printer check
  h.type("x");  // the sheet put back in
  run(choose_sequence);
  EXPECT_EQ(printed(), twenty_firms_book(true));
  EXPECT_EQ(h.terminal.beeps(), 1);
}

struct SheetPromptCase {
  const char* name;
  int page_eject;
  const char* sides_and_paper;
  bool both_sides;
  const char* prompt;
  std::string side_end;  // what ends the first side
};

void PrintTo(const SheetPromptCase& c, std::ostream* os) {
  *os << c.name << " (page eject " << c.page_eject << ", keys " << c.sides_and_paper << ")";
}

class SheetPrompts : public BookTest, public ::testing::WithParamInterface<SheetPromptCase> {};

TEST_P(SheetPrompts, AfterTheFirstSideTheUserHandlesThePaper) {
  const SheetPromptCase& c = GetParam();
  h.state.SetupSettings.page_eject = static_cast<std::int16_t>(c.page_eject);
  add_firms(20);
  select_all();
  use_book(1);
  h.type(kToPrintBook);
  h.type(c.sides_and_paper);
  h.type("x");  // printer check; the prompt then finds no key
  run_until_waiting(h, choose_sequence);
  EXPECT_EQ(h.text(7, 2, static_cast<int>(std::string(c.prompt).size())), c.prompt);
  EXPECT_EQ(h.text(8, 7, 26), "(Push any key to continue)");
  EXPECT_EQ(h.terminal.beeps(), 1);
  // Nothing of the second side is printed before the key.
  EXPECT_EQ(printed(), printed_lines(twenty_firms_side_one(c.both_sides)) + c.side_end);
}

INSTANTIATE_TEST_SUITE_P(
    Paper, SheetPrompts,
    ::testing::Values(SheetPromptCase{"OneSideOnSingleSheets", 0, "11", false,
                                      "Insert new page into printer", kSideFeed},
                      SheetPromptCase{"BothSides", 0, "2", true,
                                      "Re-insert current page to print back side", kSideFeed},
                      // "Std. Eject": no Paper menu, yet both sides still go on single sheets.
                      SheetPromptCase{"BothSidesWithTheStandardEject", 12, "2", true,
                                      "Re-insert current page to print back side", "\x0c"}),
    CaseName());

struct OnePageCase {
  const char* name;
  const char* sides_and_paper;
  bool lower_left;
};

void PrintTo(const OnePageCase& c, std::ostream* os) {
  *os << c.name << " (keys " << c.sides_and_paper << ")";
}

class OnePageBook : public BookTest, public ::testing::WithParamInterface<OnePageCase> {};

TEST_P(OnePageBook, HasTwoPagesTheHigherOneBlank) {
  const OnePageCase& c = GetParam();
  add_firms(3);
  select_all();
  use_book(1);
  h.type(kToPrintBook);
  h.type(c.sides_and_paper);  // single sheets, but one side needs no new sheet
  h.type("x");
  run(choose_sequence);
  // The entries run out after three rows: blank rows keep the frame whole.
  Lines rows;
  for (int r = 1; r <= 8; ++r) {
    const std::string entry = r <= 3 ? firm_entry(r) : "";
    rows.push_back(c.lower_left ? kSheet.row(entry, "") : kSheet.row("", entry));
  }
  const Lines side = c.lower_left ? kSheet.side(rows, 1, 2) : kSheet.side(rows, 2, 1);
  EXPECT_EQ(printed(), printed_lines(side) + kSideFeed);
  EXPECT_EQ(h.terminal.beeps(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sides, OnePageBook,
                         ::testing::Values(OnePageCase{"OneSideFillsTheLeftPage", "11", true},
                                           OnePageCase{"BothSidesFillTheRightPage", "2", false}),
                         CaseName());

TEST_F(BookTest, ATitleGetsACoverAsTallAsASide) {
  add_firms(2);
  select_all();
  use_book(1);
  h.type("3Family{Enter}ny");
  h.type("11");  // One Side, Single Sheets
  h.type("x");   // printer check
  h.type("x");   // new sheet after the cover
  run(choose_sequence);
  const Lines cover = kSheet.cover("Family", "12-31-1989");
  ASSERT_EQ(cover.size(), 15u);
  Lines rows = {kSheet.row(firm_entry(1), ""), kSheet.row(firm_entry(2), "")};
  for (int r = 3; r <= 8; ++r) rows.push_back(kSheet.blank_row());
  EXPECT_EQ(printed(),
            printed_lines(cover) + kSideFeed + printed_lines(kSheet.side(rows, 1, 2)) + kSideFeed);
  EXPECT_EQ(h.terminal.beeps(), 1);
}

TEST_F(BookTest, FourLinesPerEntryIndentAndNarrowTheAddress) {
  add_person("Ann", "Smith", {"12 Oak St", "Apt 2", "Springfield"}, "555-1234");
  // A name too long for its dot leader is cut; the longest address line, 28 characters, fits the
  // narrower line.
  add_business("CONSOL", "Consolidated Widget Makers", {"1234 Industrial Parkway West"},
               "555-9876");
  add_person("Bob", "Jones", {"9 Elm Rd"});
  select_all();
  use_book(3);
  h.type(kToPrintBook);
  h.type("12x");
  run(choose_sequence);
  // Two entries per page; 12 lines of entries need 2 pages: 1 and 2 on page 1, 3 on page 2.
  const Lines rows = {
      kSheet.row(kAnnEntry, "Jones, Bob"),
      kSheet.row(below("12 Oak St"), below("9 Elm Rd")),
      kSheet.row(below("Apt 2"), ""),
      kSheet.row(below("Springfield"), ""),
      kSheet.row("Consolidated Widget M.555-9876", ""),
      kSheet.row(below("1234 Industrial Parkway West"), ""),
      kSheet.row("", ""),
      kSheet.row("", ""),
  };
  EXPECT_EQ(printed(), printed_lines(kSheet.side(rows, 1, 2)) + kSideFeed);
  EXPECT_EQ(h.text(14, 4, 14), "Number 3 of 3 ");
}

TEST_F(BookTest, NamesAndAddressesOnlyLeaveThePhoneOut) {
  add_person("Ann", "Smith", {"12 Oak St"}, "555-1234");
  select_all();
  use_book(2);
  h.type("{Enter}ny12x");
  run(choose_sequence);
  Lines rows = {kSheet.row("Smith, Ann", ""), kSheet.row(below("12 Oak St"), "")};
  for (int r = 3; r <= 8; ++r) rows.push_back(kSheet.blank_row());
  EXPECT_EQ(printed(), printed_lines(kSheet.side(rows, 1, 2)) + kSideFeed);
}

TEST_F(BookTest, EightLinesPerEntryAddTheCommentsOrTheWholeNotecard) {
  NameRecord ann =
      name_record("p", "Smith", "Ann", {"12 Oak St", "Apt 2", "Springfield"}, "555-1234");
  ann.text_lines = {"Likes tea", "", "Two cats", "Calls on Sundays", "", "", ""};
  add(ann);
  // The second line fills the 29 characters of a notecard line.
  add_notecard("RECIPES", {"Flour 2 cups", "Sugar, eggs and a little milk", "", "", "", "",
                           "Bake 40 minutes"});
  select_all();
  use_book(4);
  h.type(kToPrintBook);
  h.type("12x");
  run(choose_sequence);
  // One entry per page: Ann on page 1, the notecard on page 2.
  const Lines rows = {
      kSheet.row(kAnnEntry, "* RECIPES"),
      kSheet.row(below("12 Oak St"), below("Flour 2 cups")),
      kSheet.row(below("Apt 2"), below("Sugar, eggs and a little milk")),
      kSheet.row(below("Springfield"), ""),
      kSheet.row(below("Likes tea"), ""),
      kSheet.row("", ""),
      kSheet.row(below("Two cats"), ""),
      kSheet.row(below("Calls on Sundays"), below("Bake 40 minutes")),
  };
  EXPECT_EQ(printed(), printed_lines(kSheet.side(rows, 1, 2)) + kSideFeed);
}

struct WideCase {
  const char* name;
  int setting_margin;
  Sheet sheet;         // the printed geometry
  std::size_t length;  // of every book line
  std::string entry;   // the record's first line
};

void PrintTo(const WideCase& c, std::ostream* os) {
  *os << c.name << " (margin " << c.sheet.margin << ", W " << c.sheet.width << ", S " << c.sheet.gap
      << ")";
}

class WideBook : public BookTest, public ::testing::WithParamInterface<WideCase> {};

TEST_P(WideBook, LinesOfEightyOrMoreWidenTheChannel) {
  const WideCase& c = GetParam();
  SetupSettings& settings = h.state.SetupSettings;
  settings.setup_left_margin = static_cast<std::int16_t>(c.setting_margin);
  settings.text_column_width = static_cast<std::int16_t>(c.sheet.width);
  settings.column_spacing = static_cast<std::int16_t>(c.sheet.gap);
  add_person("Ann", "Smith", {}, "555-1234");
  select_all();
  use_book(1);
  h.type("{Enter}ny12x");
  run(choose_sequence);
  ASSERT_EQ(c.sheet.frame('.').size(), c.length);
  Lines rows = {c.sheet.row(c.entry, "")};
  for (int r = 2; r <= 8; ++r) rows.push_back(c.sheet.blank_row());
  // Not one line is broken by the channel.
  EXPECT_EQ(printed(), printed_lines(c.sheet.side(rows, 1, 2)) + kSideFeed);
}

INSTANTIATE_TEST_SUITE_P(
    Geometries, WideBook,
    ::testing::Values(
        // The widest book: 1 + 2 x 60 + 3 x 30.
        WideCase{"TheWidestBook",
                 1,
                 {1, 60, 30},
                 211u,
                 "Smith, Ann" + std::string(42, '.') + "555-1234"},
        // An odd width: each footer begins with (45 / 2, rounded down) - 3 = 19 blanks.
        WideCase{"AnOddPageWidth",
                 5,
                 {5, 45, 7},
                 116u,
                 "Smith, Ann" + std::string(27, '.') + "555-1234"},
        // Exactly 80: the channel would otherwise end the line twice.
        WideCase{"ExactlyEightyCharacters", 2, {2, 30, 6}, 80u, kAnnEntry},
        // A margin below 1 counts as 1.
        WideCase{"AMarginBelowOneCountsAsOne", 0, {1, 30, 2}, 67u, kAnnEntry}),
    CaseName());

struct SideEndCase {
  const char* name;
  int lines_per_page;
  int page_eject;
  std::string side_end;
};

void PrintTo(const SideEndCase& c, std::ostream* os) {
  *os << c.name << " (" << c.lines_per_page << " lines a page, page eject " << c.page_eject << ")";
}

class SideEnds : public BookTest, public ::testing::WithParamInterface<SideEndCase> {};

TEST_P(SideEnds, TheFeedAfterASideFillsTheSheet) {
  const SideEndCase& c = GetParam();
  h.state.SetupSettings.page_eject = static_cast<std::int16_t>(c.page_eject);
  add_firms(1);
  select_all();
  use_book(1, c.lines_per_page);
  h.type("{Enter}ny1");
  if (c.page_eject == 0) h.type("2");  // the Paper menu comes only with the "Default" eject
  h.type("x");
  run(choose_sequence);
  Lines rows = {kSheet.row(firm_entry(1), "")};
  for (int r = 2; r <= c.lines_per_page; ++r) rows.push_back(kSheet.blank_row());
  EXPECT_EQ(printed(), printed_lines(kSheet.side(rows, 1, 2)) + c.side_end);
}

INSTANTIATE_TEST_SUITE_P(
    LinesPerPage, SideEnds,
    ::testing::Values(SideEndCase{"EightLines", 8, 0, feed(51)},
                      SideEndCase{"FiftySixLines", 56, 0, feed(3)},
                      // A side of 64 lines per page is 71 lines: longer than the sheet, no feed.
                      SideEndCase{"SixtyFourLinesOverfillTheSheet", 64, 0, ""},
                      SideEndCase{"EightyLinesOverfillTheSheet", 80, 0, ""},
                      SideEndCase{"EightLinesWithTheStandardEject", 8, 12, "\x0c"},
                      SideEndCase{"EightyLinesWithTheStandardEject", 80, 12, "\x0c"}),
    CaseName());

class EscDuringTheBook : public BookTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(EscDuringTheBook, AnsweredNoStopsAfterTheRowAndClosesThePrinter) {
  const std::string answer = GetParam();
  add_firms(20);
  select_all();
  use_book(1);
  h.type(kToPrintBook);
  h.type("12x");
  h.type_ahead("{Esc}");
  h.type(answer);
  run(choose_sequence);
  if (answer == "n") {
    // The first row is printed; no bottom of the side, no feed: the printer is just closed.
    Lines expected = kSheet.top();
    expected.push_back(kSheet.row(firm_entry(1), ""));
    EXPECT_EQ(printed(), printed_lines(expected));
    EXPECT_EQ(h.text(14, 4, 14), "Number 1 of 20");
  } else {
    EXPECT_EQ(printed(), twenty_firms_book(false));
  }
  EXPECT_EQ(h.text(10, 7, 15), "Continue (Y/N)?");
  EXPECT_FALSE(h.printer_sink.is_open);
  EXPECT_EQ(h.printer_sink.opens, 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, EscDuringTheBook, ::testing::Values("n", "y"),
                         [](const ::testing::TestParamInfo<const char*>& test) {
                           return std::string(test.param == std::string("n") ? "AnsweredNo"
                                                                             : "AnsweredYes");
                         });

TEST_F(BookTest, TheBookQuestionsStandOnAClearedScreenWithTheStatusLine) {
  add_firms(2);
  select_all();
  use_book(1);
  h.type("3{Enter}");
  run_until_waiting(h, choose_sequence);
  EXPECT_EQ(h.text(2, 7, 20), "Preview Book (Y/N)? ");
  EXPECT_EQ(h.text(1, 1, 80), spaces(80));
  EXPECT_EQ(h.row(25).substr(0, 37), "Print, Address Book, No Notes, 2 Recs");
}

struct QuitCase {
  const char* name;
  const char* keys;
};

void PrintTo(const QuitCase& c, std::ostream* os) {
  *os << c.name << " (keys " << c.keys << ")";
}

class BookQuits : public BookTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(BookQuits, EndTheOperationBeforeThePrinterIsOpened) {
  add_firms(2);
  select_all();
  use_book(1);
  h.type(GetParam().keys);
  run(choose_sequence);
  EXPECT_EQ(h.printer_sink.opens, 0);
  EXPECT_EQ(printed(), "");
  EXPECT_EQ(h.state.PrintJob.preview_mode, "");
  EXPECT_EQ(h.state.editor.editor_answer, "");
}

INSTANTIATE_TEST_SUITE_P(Keys, BookQuits,
                         ::testing::Values(QuitCase{"EscInTheSequenceMenu", "{Esc}"},
                                           QuitCase{"NoToPrintBook", "3{Enter}nn"},
                                           QuitCase{"CapitalNoToPrintBook", "3{Enter}nN"},
                                           QuitCase{"QuitInPrintPages", "3{Enter}nyq"},
                                           QuitCase{"EscInPrintPages", "3{Enter}ny{Esc}"},
                                           QuitCase{"QuitInThePaperMenu", "3{Enter}ny1q"}),
                         CaseName());

}  // namespace
}  // namespace cardoro
