// The address book previewed on the screen: its own geometry from row 3, the scrolling at the
// bottom, "Continue Preview (Y/N)?" every 16 lines and after a side, the cover, the Esc pause, and
// the way back to "Print Book (Y/N)?" however the preview ends.
#include <gtest/gtest.h>

#include "book_fixture.hpp"
#include "print/print_options.hpp"
#include "support/case_name.hpp"

namespace cardoro {
namespace {

using namespace testing;

// The preview's geometry: margin 2, W 30, S 4; a line is 74 characters.
const Sheet kScreen{2, 30, 4};
// The printed geometry of the fixture's settings.
const Sheet kPaper{1, 30, 2};

struct PreviewTest : BookTest {
  // The screen rows from `first` on show `lines`, each padded to the 80 columns.
  void expect_rows(int first, const Lines& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const int r = first + static_cast<int>(i);
      EXPECT_EQ(h.row(r), pad(lines[i], 80)) << "row " << r << "\n" << h.dump();
    }
  }
  void expect_blank_rows(int first, int last) {
    for (int r = first; r <= last; ++r) EXPECT_EQ(h.row(r), spaces(80)) << "row " << r;
  }
  void expect_nothing_printed() {
    EXPECT_EQ(h.printer_sink.opens, 0);
    EXPECT_EQ(printed(), "");
  }
  // 20 firms at 8 entries per page: side 1 holds pages 1 and 4, side 2 pages 2 and 3.
  static Lines side_one() {
    Lines rows;
    for (int r = 1; r <= 8; ++r) rows.push_back(kScreen.row(firm_entry(r), ""));
    return kScreen.side(rows, 1, 4);
  }
  static Lines side_two() {
    Lines rows;
    for (int r = 1; r <= 8; ++r)
      rows.push_back(kScreen.row(firm_entry(8 + r), r <= 4 ? firm_entry(16 + r) : ""));
    return kScreen.side(rows, 2, 3);
  }
};

class FirstSide : public PreviewTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FirstSide, IsDrawnFromRowThreeThenContinuePreviewIsAsked) {
  const bool esc = GetParam();
  add_firms(20);
  select_all();
  use_book(1);
  // Left by an earlier run: the preview still shows one side and never asks for paper.
  h.state.PrintJob.print_sides = 2;
  h.state.PrintJob.continuous_paper = "n";
  h.type("3{Enter}y");
  if (esc) {
    // Answered y, the pause leaves the preview where it was.
    h.type_ahead("{Esc}");
    h.type("y");
  }
  run_until_waiting(h, choose_sequence);
  expect_blank_rows(1, 2);
  expect_rows(3, side_one());
  expect_blank_rows(18, 22);
  EXPECT_EQ(h.text(23, 1, 24), "Continue Preview (Y/N)? ");
  EXPECT_EQ(h.terminal.beeps(), 0);
  expect_nothing_printed();
}

INSTANTIATE_TEST_SUITE_P(Pause, FirstSide, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& test) {
                           return std::string(test.param ? "EscAnsweredYes" : "WithoutEsc");
                         });

TEST_F(PreviewTest, TheNextSideScrollsUpFromTheRowAboveTheQuestion) {
  add_firms(20);
  select_all();
  use_book(1);
  h.type("3{Enter}yy");
  run_until_waiting(h, choose_sequence);
  // The end of side 1 has scrolled to the top; the two empty lines before the question are left
  // between the sides.
  const Lines one = side_one();
  expect_rows(1, Lines(one.end() - 3, one.end()));
  expect_blank_rows(4, 7);
  expect_rows(8, side_two());
  expect_blank_rows(23, 23);
  EXPECT_EQ(h.row(24), pad(spaces(6) + "(Push any key to continue)", 80));
}

struct BatchCase {
  const char* name;
  const char* answers;  // to the questions before
  int first_row;        // of the lines of entries shown above the question
  int first_entry;      // the entry in the left column of the first of those rows
};

void PrintTo(const BatchCase& c, std::ostream* os) {
  *os << c.name << " (answers " << c.answers << ")";
}

class EverySixteenLines : public PreviewTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(EverySixteenLines, ThePreviewStopsToBeRead) {
  const BatchCase& c = GetParam();
  for (int i = 1; i <= 5; ++i)
    add_business("F" + std::to_string(i), firm(i), {"Street " + std::to_string(i)}, phone(i));
  select_all();
  // 8 lines per entry, 32 lines per page: 4 entries a page, so entry 5 opens page 2.
  use_book(4, 32);
  h.type("3{Enter}y");
  h.type(c.answers);
  run_until_waiting(h, choose_sequence);
  const auto entry = [](int i) {
    return Lines{firm_entry(i), below("Street " + std::to_string(i)), "", "", "", "", "", ""};
  };
  Lines lines;
  for (int e = c.first_entry; e < c.first_entry + 2; ++e) {
    const Lines left = entry(e);
    const Lines right = e == 1 ? entry(5) : Lines(8, "");
    for (int n = 0; n < 8; ++n) lines.push_back(kScreen.row(left[n], right[n]));
  }
  if (c.first_entry == 1) expect_rows(3, kScreen.top());
  expect_rows(c.first_row, lines);
  expect_blank_rows(22, 22);
  EXPECT_EQ(h.text(23, 1, 24), "Continue Preview (Y/N)? ");
  expect_blank_rows(24, 24);
}

INSTANTIATE_TEST_SUITE_P(Questions, EverySixteenLines,
                         ::testing::Values(BatchCase{"TheFirstSixteenLines", "", 6, 1},
                                           BatchCase{"TheNextSixteenLinesAfterYes", "y", 6, 3}),
                         CaseName());

TEST_F(PreviewTest, ATitleIsPreviewedAsTheCoverWithoutAskingForPaper) {
  add_firms(2);
  select_all();
  use_book(1);
  h.state.PrintJob.continuous_paper = "n";
  h.type("3Family{Enter}y");
  run_until_waiting(h, choose_sequence);
  const Lines cover = kScreen.cover("Family", "12-31-1989");
  expect_rows(3, cover);
  EXPECT_EQ(h.row(19), pad(spaces(6) + "(Push any key to continue)", 80));
  EXPECT_EQ(h.terminal.beeps(), 0);
  expect_nothing_printed();
}

struct WayOutCase {
  const char* name;
  const char* keys;
  const char* ahead;  // keys pending at the run's poll
  const char* after;
};

void PrintTo(const WayOutCase& c, std::ostream* os) {
  *os << c.name << " (keys " << c.keys << ", ahead " << c.ahead << ", then " << c.after << ")";
}

class WaysOut : public PreviewTest, public ::testing::WithParamInterface<WayOutCase> {};

TEST_P(WaysOut, HoweverThePreviewEndsThePrintBookQuestionFollows) {
  const WayOutCase& c = GetParam();
  add_firms(20);
  select_all();
  use_book(1);
  h.type(c.keys);
  h.type_ahead(c.ahead);
  h.type(c.after);
  run_until_waiting(h, choose_sequence);
  EXPECT_EQ(h.text(2, 7, 18), "Print Book (Y/N)? ");
  EXPECT_EQ(h.row(25).substr(0, 38), "Print, Address Book, No Notes, 20 Recs");
  expect_nothing_printed();
}

INSTANTIATE_TEST_SUITE_P(
    Ends, WaysOut,
    ::testing::Values(WayOutCase{"NoToContinuePreview", "3{Enter}y", "", "n"},
                      WayOutCase{"TheEndOfTheBookThenAKey", "3{Enter}y", "", "yx"},
                      // Esc answered n: the preview waits for a key, as at its end.
                      WayOutCase{"EscAnsweredNoThenAKey", "3{Enter}y", "{Esc}", "nx"}),
    CaseName());

TEST_F(PreviewTest, ThePrintedBookAfterThePreviewUsesTheSettingsAndTheChosenSides) {
  add_firms(3);
  select_all();
  use_book(1);
  h.type("3{Enter}y");
  h.type("x");  // the end of the one-side preview
  h.type("y");  // Print Book
  h.type("2");  // Both Sides
  h.type("x");  // printer check
  run(choose_sequence);
  Lines rows;
  for (int r = 1; r <= 8; ++r) rows.push_back(kPaper.row("", r <= 3 ? firm_entry(r) : ""));
  EXPECT_EQ(printed(), printed_lines(kPaper.side(rows, 2, 1)) + feed(51));
  // The count starts again for the printed book.
  EXPECT_EQ(h.text(14, 4, 14), "Number 3 of 3 ");
  EXPECT_EQ(h.state.PrintJob.preview_mode, "");
  EXPECT_FALSE(h.printer_sink.is_open);
}

TEST_F(PreviewTest, DecliningToPrintAfterThePreviewEndsTheOperation) {
  add_firms(3);
  select_all();
  use_book(1);
  h.type("3{Enter}yxn");
  run(choose_sequence);
  expect_nothing_printed();
  EXPECT_EQ(h.state.PrintJob.preview_mode, "");
  EXPECT_EQ(h.state.editor.editor_answer, "");
}

}  // namespace
}  // namespace cardoro
