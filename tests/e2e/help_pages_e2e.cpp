// The help pages as a user meets them: the 14 pages of the guide paged forward, back and left
// with Esc, and the States/Area Codes pages by pick and by function key, each checked against its
// record of the data directory's HELP.ZD1 whatever its text says; and a page holding control
// bytes, which show as glyphs.
#include <gtest/gtest.h>

#include <string>

#include "store/help_file.hpp"
#include "support/e2e_files.hpp"
#include "support/harness.hpp"
#include "support/journey.hpp"

namespace cardoro::testing {
namespace {

// The guide's heading: its page number of 14, and the bar of its keys instead of the status line.
void expect_guide_page(const Journey& user, int number) {
  user.wait_for_text(2, 31, "Page " + std::to_string(number) + " of 14");
  EXPECT_EQ(user.text_at(25, 1, 31), "ESCape = stop,  ← = prior page ");
  EXPECT_TRUE(is_black_on_white(user.screen(), 25, 1));
  user.wait_for_help_page(49 + number);
}

TEST(HelpInTmux, TheGuidePagesForwardBackAndOut) {
  JourneyFromMainMenu journey(install_new_names_file);
  Journey& user = journey.user();
  user.in_menu("Main Menu", "9");
  expect_guide_page(user, 1);
  // Back from page 1 there is nothing: Left shows the next page like any other key.
  user.press("Left");
  expect_guide_page(user, 2);
  user.press("BSpace");
  expect_guide_page(user, 1);
  user.press("Space");
  expect_guide_page(user, 2);
  user.press("Left");
  expect_guide_page(user, 1);
  for (int number = 2; number <= 14; ++number) {
    user.press(number % 2 ? "Enter" : "x");
    expect_guide_page(user, number);
  }
  // After the last page the next key ends the guide.
  user.press("Space");
  user.wait_for_menu("Main Menu");

  user.press("9");
  expect_guide_page(user, 1);
  user.press("Space");
  expect_guide_page(user, 2);
  user.press("Escape");
  user.wait_for_menu("Main Menu");
  user.quit();
}

TEST(HelpInTmux, TheReferencePagesByPickAndByFunctionKey) {
  JourneyFromMainMenu journey(install_new_names_file);
  Journey& user = journey.user();
  user.in_menu("Main Menu", "8");
  user.wait_for_menu("Miscellaneous");
  const struct {
    int row;
    std::string text;  // from column 12
  } rows[] = {
      {9, "States       1 - A to M"},
      {11, "             2 - N to Z"},
      {13, "Area Codes   3 - From 001-399"},
      {15, "             4 - From 400-599"},
      {17, "             5 - From 600-799"},
      {19, "             6 - From 800-999"},
      {21, "             Q - Quit (or ESCape key)"},
  };
  for (const auto& row : rows)
    EXPECT_EQ(user.text_at(row.row, 12, static_cast<int>(row.text.size())), row.text)
        << "row " << row.row;
  EXPECT_EQ(user.text_at(23, 9, 20), "Enter desired value:");

  // A pick shows its page, then the main menu follows.
  const struct {
    std::string pick;
    int page;
  } picks[] = {{"1", 35}, {"2", 36}, {"3", 37}, {"4", 38}, {"5", 39}, {"6", 40}};
  for (const auto& pick : picks) {
    SCOPED_TRACE("pick " + pick.pick);
    if (pick.pick != "1") user.in_menu("Main Menu", "8");
    user.in_menu("Miscellaneous", pick.pick);
    user.wait_for_text(2, 7, "On-line HELP:");
    user.wait_for_help_page(pick.page);
    user.press("Space");
    user.wait_for_menu("Main Menu");
  }

  // A function key shows its page, then the menu again; F7 has none.
  user.in_menu("Main Menu", "8");
  user.in_menu("Miscellaneous", "F3");
  user.wait_for_help_page(37);
  user.press("Space");
  user.in_menu("Miscellaneous", "F7");
  user.wait_for_text(4, 7, "Use another Function Key");
  user.push_any_key(7);
  user.in_menu("Miscellaneous", "Escape");
  user.quit();
}

// Control bytes in the help file reach the terminal only as glyphs, never as commands.
TEST(HelpPageInTmux, AnEscapeSequenceInTheHelpFileShowsAsGlyphsAndClearsNothing) {
  TempDir dir;
  install_new_names_file(dir.path());
  // The opening page's first line becomes ESC [2J (clear the screen) and ESC [31m (red).
  std::string help(builtin_help_file());
  const std::size_t page72 = help_file_record_length * 71;
  const std::string line = "\x1b[2J\x1b[31mhello";
  help.replace(page72, line.size(), line);
  write_file(dir.path() + "/HELP.ZD1", help);
  Journey user(dir.path());
  user.wait_for("(Push any key to continue)");
  const auto rows = user.tmux().rows();
  EXPECT_EQ(rows[1].substr(0, 19), "      On-line HELP:");
  EXPECT_EQ(rows[4].rfind("      ←[2J←[31mhello", 0), 0u) << rows[4];
  // The colours stay the page's own: nothing turned the text red.
  const std::string colours = user.tmux().capture(true);
  EXPECT_EQ(colours.find("\x1b[31m"), std::string::npos) << colours;
}

}  // namespace
}  // namespace cardoro::testing
