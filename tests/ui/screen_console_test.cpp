/*
 * Checks the console's 25-row, 80-column text screen: scrolling, wrapping, cursor moves, colours,
 * pages, keys and clock texts. Tests drive the ScreenConsole held by the harness, then read back
 * cells and cursor position; scripted keys and a settable clock stand in for the outside world.
 * GoogleTest builds a new fixture for each test, so nothing carries over between them, but loops
 * inside a test share one screen and clear it before each case.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/harness.hpp"

namespace cardoro {
namespace {

using testing::Harness;

struct ConsoleTest : ::testing::Test {
  Harness h;
  // Bound from h, so h must stay declared above it: members are initialised in declaration order.
  ScreenConsole& s = h.screen();
  void fill_rows_with_their_numbers() {
    for (int r = 1; r <= 25; ++r) {
      // Each row is reached by a move, not a line end, because a line end on row 24 or 25 would
      // scroll the rows already filled.
      s.move_cursor(r, 1);
      s.write_text("row " + std::to_string(r));
    }
  }
};

TEST_F(ConsoleTest, LineEndOnRow24ScrollsRows1To24AndKeepsRow25) {
  fill_rows_with_their_numbers();
  s.move_cursor(24, 10);
  s.write_text("x", true);
  // The sixth character matters: without the blank, "row 2" would also match rows 20 to 25.
  EXPECT_EQ(h.text(1, 1, 6), "row 2 ");
  EXPECT_EQ(h.text(23, 1, 6), "row 24");
  EXPECT_EQ(h.row(24), std::string(80, ' '));
  EXPECT_EQ(h.text(25, 1, 6), "row 25");
  EXPECT_EQ(s.cursor_row(), 24);
  EXPECT_EQ(s.cursor_column(), 1);
}

TEST_F(ConsoleTest, LineEndOnRow25ScrollsRows1To24AndStaysOnRow24) {
  fill_rows_with_their_numbers();
  s.move_cursor(25, 1);
  s.write_text("status", true);
  // The line end leaves row 25 in place but still moves rows 1 to 24 up by one, so the old row 24
  // is now on row 23.
  EXPECT_EQ(h.text(23, 1, 6), "row 24");
  EXPECT_EQ(h.text(25, 1, 6), "status");
  EXPECT_EQ(s.cursor_row(), 24);
}

TEST_F(ConsoleTest, SeventyNineCharactersOnRow25StopInColumn80WithoutScrolling) {
  fill_rows_with_their_numbers();
  s.move_cursor(25, 1);
  s.write_text(std::string(79, '='));
  EXPECT_EQ(s.cursor_row(), 25);
  EXPECT_EQ(s.cursor_column(), 80);
  EXPECT_EQ(h.text(1, 1, 6), "row 1 ");
  EXPECT_EQ(h.text(25, 1, 79), std::string(79, '='));
}

TEST_F(ConsoleTest, WritingPastColumn80WrapsToTheNextRow) {
  struct Case {
    int row;
    int column;
    std::string text;
    int end_row;
    int end_column;
  };
  // Each text either starts in column 1 or fits the room left, so no line end comes before it. The
  // 85 characters fill the 80 columns of row 3 and put five on row 4, leaving the cursor in column
  // 6.
  const Case cases[] = {
      {3, 75, "abcde", 3, 80},  // fills up to column 79, stays on the row
      {3, 76, "abcde", 4, 1},   // the fifth character lands in column 80
      {3, 1, std::string(85, 'x'), 4, 6},
      {24, 80, "z", 24, 1},  // a move past column 80 on row 24 scrolls
  };
  for (const Case& c : cases) {
    s.clear_screen();
    s.move_cursor(c.row, c.column);
    s.write_text(c.text);
    EXPECT_EQ(s.cursor_row(), c.end_row) << c.row << "," << c.column;
    EXPECT_EQ(s.cursor_column(), c.end_column) << c.row << "," << c.column;
  }
}

TEST_F(ConsoleTest, TextLongerThanTheRoomLeftStartsOnTheNextRow) {
  // Columns 78 to 80 leave room for three characters, one too few for "four", so the whole word
  // moves down and the three cells stay blank.
  s.move_cursor(5, 78);
  s.write_text("four");
  EXPECT_EQ(h.text(5, 78, 3), "   ");
  EXPECT_EQ(h.text(6, 1, 4), "four");
  // From column 1 there is no line end first: the text wraps.
  s.move_cursor(8, 1);
  s.write_text(std::string(81, 'w'));
  EXPECT_EQ(h.text(8, 1, 80), std::string(80, 'w'));
  EXPECT_EQ(h.text(9, 1, 2), "w ");
  // Exactly the room left fits on the row.
  s.move_cursor(11, 77);
  s.write_text("four");
  EXPECT_EQ(h.text(11, 77, 4), "four");
}

TEST_F(ConsoleTest, CharacterTwentyNineStepsBackWithoutWriting) {
  struct Case {
    int row, column, end_row, end_column;
  };
  const Case cases[] = {
      {5, 10, 5, 9},
      {5, 1, 4, 80},  // from column 1 to column 80 of the row above
      {1, 1, 1, 1},   // nothing happens at row 1, column 1
  };
  for (const Case& c : cases) {
    s.clear_screen();
    s.move_cursor(c.row, c.column);
    s.write_text(std::string(1, ScreenConsole::kCursorLeft));
    EXPECT_EQ(s.cursor_row(), c.end_row);
    EXPECT_EQ(s.cursor_column(), c.end_column);
    // The row was cleared first, so a step back that drew or erased with a visible character would
    // show here.
    EXPECT_EQ(h.row(c.row), std::string(80, ' '));
  }
  // The field editor's cursor cell: draw a character, step back onto it.
  s.move_cursor(7, 20);
  s.write_text(std::string("A") + ScreenConsole::kCursorLeft);
  EXPECT_EQ(h.text(7, 20, 1), "A");
  EXPECT_EQ(s.cursor_column(), 20);
}

TEST_F(ConsoleTest, NumbersHaveALeadingAndATrailingBlank) {
  const std::pair<long, std::string> cases[] = {
      {0, " 0 "}, {12, " 12 "}, {-7, "-7 "}, {100, " 100 "}};
  for (const auto& [number, shown] : cases) {
    s.clear_screen();
    s.move_cursor(4, 9);
    s.write_number(number);
    EXPECT_EQ(h.text(4, 9, static_cast<int>(shown.size()) + 1), shown + " ");
    // On a cleared row an unwritten cell also reads as blank, so only the cursor proves that the
    // trailing blank was written: " 12 " from column 9 ends at 13. For -7 the sign takes the place
    // of the leading blank.
    EXPECT_EQ(s.cursor_column(), 9 + static_cast<int>(shown.size()));
  }
}

TEST_F(ConsoleTest, MoveCursorKeepsAnOmittedCoordinate) {
  s.move_cursor(10, 30);
  s.move_cursor(3, std::nullopt);
  EXPECT_EQ(s.cursor_row(), 3);
  EXPECT_EQ(s.cursor_column(), 30);
  s.move_cursor(std::nullopt, 7);
  EXPECT_EQ(s.cursor_row(), 3);
  EXPECT_EQ(s.cursor_column(), 7);
}

TEST_F(ConsoleTest, ClearScreenUsesTheCurrentColoursAndGoesHome) {
  s.set_colors(7, 1, 1);
  s.move_cursor(12, 40);
  s.clear_screen();
  EXPECT_EQ(h.colors(1, 1), std::make_pair(7, 1));
  EXPECT_EQ(h.colors(25, 80), std::make_pair(7, 1));
  EXPECT_EQ(s.cursor_row(), 1);
  EXPECT_EQ(s.cursor_column(), 1);
  EXPECT_EQ(s.border_color(), 1);
}

TEST_F(ConsoleTest, TextTakesTheColoursSetBeforeIt) {
  s.set_colors(7, 1);
  s.clear_screen();
  s.set_colors(0, 7);
  s.write_text("hi");
  s.set_colors(7, 1);
  s.write_text("!");
  // Colours belong to the cells as written: the later switch to 7 on 1 must not repaint "hi".
  EXPECT_EQ(h.colors(1, 1), std::make_pair(0, 7));
  EXPECT_EQ(h.colors(1, 2), std::make_pair(0, 7));
  EXPECT_EQ(h.colors(1, 3), std::make_pair(7, 1));
}

TEST_F(ConsoleTest, PageOneKeepsTheLastPictureWhilePageZeroIsComposed) {
  s.write_text("old picture");
  s.show_page(1);
  s.clear_screen();
  s.write_text("new");
  EXPECT_EQ(h.text(1, 1, 11), "old picture");
  s.show_page(0);
  // Eleven cells are read, so leftovers of "old picture" after "new" would fail the check.
  EXPECT_EQ(h.text(1, 1, 11), "new        ");
}

TEST_F(ConsoleTest, WaitingPresentsTheScreenAndReadKeyNeverWaits) {
  h.type("a");
  EXPECT_EQ(s.read_key(), "");  // a key that needs a wait is not there for a poll
  h.type_ahead("b");
  // The wait yields "a" first although "b" was typed ahead; only then does the poll find "b".
  EXPECT_EQ(s.wait_key(), "a");
  EXPECT_EQ(s.read_key(), "b");
  EXPECT_GE(h.terminal.presents(), 3);
  // With the script used up, a further wait throws Stop instead of blocking the test run.
  EXPECT_THROW(s.wait_key(), Stop);
}

TEST_F(ConsoleTest, DateAndTimeTexts) {
  // Single-digit fields check the zero padding: hour 9 and minute 5 become "09:05".
  h.clock.time = {1989, 12, 31, 9, 5, 0};
  EXPECT_EQ(s.today_text(), "12-31-1989");
  EXPECT_EQ(s.time_text(), "09:05:00");
  h.clock.time = {2026, 2, 3, 23, 59, 58};
  EXPECT_EQ(s.today_text(), "02-03-2026");
  EXPECT_EQ(s.time_text(), "23:59:58");
}

TEST_F(ConsoleTest, VersionGrowsOnlyWithVisibleChanges) {
  const auto before = s.version();
  s.move_cursor(3, 3);
  s.set_colors(1, 2);
  // Moving the cursor and choosing colours alter no cell, so the version must be equal here; after
  // the write only growth is required, not a step of one.
  EXPECT_EQ(s.version(), before);
  s.write_text("x");
  EXPECT_GT(s.version(), before);
}

}  // namespace
}  // namespace cardoro
