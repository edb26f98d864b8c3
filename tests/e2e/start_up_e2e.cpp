// Start-up and the main menu as a user meets them: the real binary in tmux at 80 x 25.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/e2e_files.hpp"
#include "support/harness.hpp"
#include "support/journey.hpp"
#include "support/tmux_session.hpp"

namespace cardoro::testing {
namespace {

TEST(StartUpInTmux, OpeningPageThenMainMenuThenEscEndsAndGivesTheTerminalBack) {
  TempDir dir;
  install_new_names_file(dir.path());
  Journey user(dir.path());
  TmuxSession& tmux = user.tmux();
  user.wait_for("(Push any key to continue)");
  auto rows = tmux.rows();
  EXPECT_EQ(rows[1].substr(0, 19), "      On-line HELP:");
  EXPECT_EQ(rows[4].substr(0, 26), "      Welcome to Cardoro! ");
  // Light grey on blue, as the starter settings say; the key wait in black on white.
  const std::string colours = tmux.capture(true);
  EXPECT_EQ(colours.rfind("\x1b[37m\x1b[44m\n      On-line HELP:", 0), 0u) << colours;
  EXPECT_NE(colours.find("\x1b[30m\x1b[47m(Push any key to continue)"), std::string::npos)
      << colours;

  user.press("x");
  user.wait_for_menu("Main Menu");
  rows = tmux.rows();
  EXPECT_EQ(rows[1].substr(0, 14), "Cardoro (1.44)");
  EXPECT_EQ(rows[3].substr(0, 11), "Records: 0 ");
  EXPECT_EQ(rows[6].substr(20, 9), "Main Menu");
  EXPECT_EQ(rows[8].substr(11, 24), "Names/data   1 - Add    ");
  EXPECT_EQ(rows[18].substr(23, 15), " V - Vary Setup");
  EXPECT_EQ(rows[19].substr(23, 25), " Q - Quit (or ESCape key)");
  EXPECT_EQ(rows[21].substr(0, 30), "        Enter desired value: _");
  EXPECT_EQ(rows[24].rfind("Select Items with ↓↑, or 1st Letter, or Number", 0), 0u) << rows[24];

  // Down moves the highlight from Add to Change.
  EXPECT_NE(tmux.capture(true).find("\x1b[30m\x1b[47mAdd"), std::string::npos);
  user.press("Down");
  ASSERT_TRUE(tmux.wait_until([&](const std::string&) {
    return tmux.capture(true).find("\x1b[30m\x1b[47mChange") != std::string::npos;
  })) << tmux.capture(true);

  user.in_menu("Main Menu", "Escape");
  user.wait_for("exit=0");
  EXPECT_EQ(tmux.pane_format("#{alternate_on}"), "0");
}

// Quit clears the screen. Where the terminal has an alternate screen, giving it back hides the
// program's picture anyway; the Linux console and a VT100 have none, so the cleared screen must
// actually be sent before the program ends.
TEST(StartUpInTmux, QuitLeavesAClearedScreenOnATerminalWithoutAnAlternateScreen) {
  for (const char* term : {"linux", "vt100"}) {
    SCOPED_TRACE(term);
    JourneyFromMainMenu journey(install_new_names_file,
                                {.term = term, .lang = "C.UTF-8", .arguments = ""});
    Journey& user = journey.user();
    user.quit();
    const std::vector<std::string> rows = user.tmux().rows();
    ASSERT_FALSE(rows.empty());
    // What the shell prints after the program ended, and below it its prompt, stand at the
    // bottom; every row above them is blank.
    std::size_t exit_row = 0;
    while (exit_row < rows.size() && rows[exit_row].find("exit=0") == std::string::npos) ++exit_row;
    ASSERT_LT(exit_row, rows.size()) << user.dump();
    for (std::size_t r = 0; r < exit_row; ++r)
      EXPECT_EQ(rows[r].find_first_not_of(' '), std::string::npos) << "row " << r + 1 << ":\n"
                                                                   << user.dump();
  }
}

TEST(StartUpInTmux, AnEmptyDirectorySaysFileNotFoundAndHowToStart) {
  TempDir dir;
  Journey user(dir.path());
  user.wait_for("exit=1");
  const std::string pane = user.dump();
  EXPECT_NE(pane.find("cardoro: File not found (CATEGORY.ZD0)"), std::string::npos) << pane;
  EXPECT_NE(pane.find("run: cardoro --new"), std::string::npos) << pane;
  EXPECT_EQ(user.tmux().pane_format("#{alternate_on}"), "0");
}

}  // namespace
}  // namespace cardoro::testing
