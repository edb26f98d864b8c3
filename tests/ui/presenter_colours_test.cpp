// The colours the real binary asks the terminal for, read from a terminal emulator: DOS colour
// numbers on terminals of 256, 8 and no colours.
#include <gtest/gtest.h>

#include <string>

#include "support/pty_session.hpp"

namespace cardoro::testing {
namespace {

// Cells of the key test in its two pairs: light grey on blue (DOS 7 on 1) and black on white.
struct Place {
  int row, column;
  const char* what;
};
constexpr Place kNormal[] = {{2, 3, "instructions"}, {6, 6, "chart"}, {23, 3, "last key label"}};
constexpr Place kBlackOnWhite[] = {{1, 2, "title bar"}, {23, 13, "last key"}, {25, 2, "key bar"}};

// In curses numbering blue is 4: DOS numbers have red and blue the other way round.
constexpr int kCursesBlue = 4, kCursesLightGrey = 7, kCursesBlack = 0;

TEST(PresenterColours, DosColoursOnColourTerminals) {
  for (const char* term : {"xterm-256color", "xterm"}) {
    SCOPED_TRACE(term);
    KeyTestScreen key_test(key_test_command(term));
    ASSERT_TRUE(key_test.ready()) << key_test.screen().dump();
    ASSERT_TRUE(key_test.press("a", "a  (code 97)"));
    const VirtualTerminal& screen = key_test.screen();
    for (const Place& p : kNormal) {
      EXPECT_EQ(screen.foreground(p.row, p.column), TermColor::indexed(kCursesLightGrey)) << p.what;
      EXPECT_EQ(screen.background(p.row, p.column), TermColor::indexed(kCursesBlue)) << p.what;
      EXPECT_FALSE(screen.reverse(p.row, p.column)) << p.what;
    }
    // Black is a colour of its own, not whatever the terminal's default happens to be.
    for (const Place& p : kBlackOnWhite) {
      EXPECT_EQ(screen.foreground(p.row, p.column), TermColor::indexed(kCursesBlack)) << p.what;
      EXPECT_EQ(screen.background(p.row, p.column), TermColor::indexed(kCursesLightGrey)) << p.what;
      EXPECT_FALSE(screen.reverse(p.row, p.column)) << p.what;
    }
  }
}

TEST(PresenterColours, WithoutColoursBlackOnWhiteIsReverseVideo) {
  KeyTestScreen key_test(key_test_command("vt100"));
  ASSERT_TRUE(key_test.ready()) << key_test.screen().dump();
  ASSERT_TRUE(key_test.press("a", "a  (code 97)"));
  const VirtualTerminal& screen = key_test.screen();
  for (const Place& p : kNormal) {
    EXPECT_FALSE(screen.reverse(p.row, p.column)) << p.what;
    EXPECT_EQ(screen.background(p.row, p.column), TermColor{}) << p.what;
  }
  for (const Place& p : kBlackOnWhite) {
    EXPECT_TRUE(screen.reverse(p.row, p.column)) << p.what;
    EXPECT_EQ(screen.foreground(p.row, p.column), TermColor{}) << p.what;
  }
}

}  // namespace
}  // namespace cardoro::testing
