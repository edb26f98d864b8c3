// The guide and the reference pages as a user meets them: the 14 pages of Help paged forward,
// back and left with Esc, and the States/Area Codes pages by pick and by function key. Each page
// is checked against its record of the data directory's HELP.ZD1, whatever its text says.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace cardoro::testing
