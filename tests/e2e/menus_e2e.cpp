// The menus of the program as a user meets them: each list ends with its Quit line and its
// prompt below the last row, a blank last row included, and Esc leads back.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/harness.hpp"
#include "support/journey.hpp"
#include "support/sample_names.hpp"

namespace cardoro::testing {
namespace {

using Step = std::pair<std::string, std::string>;  // a menu's title and the key typed there

struct MenuShown {
  std::vector<Step> way;  // from the main menu to the menu
  std::string title;
  int quit_row;
  int item_column;  // where " Q - Quit (or ESCape key)" starts
  bool ends_with_blank_row;
  std::vector<std::string> back;  // the menus Esc leaves on the way back to the main menu
};

TEST(MenusInTmux, EachListEndsWithQuitAndThePromptTwoRowsBelow) {
  const Step print = {"Main Menu", "6"}, setup = {"Main Menu", "v"};
  const MenuShown menus[] = {
      // The main menu has its Vary Setup line between the list and Quit.
      {{}, "Main Menu", 20, 24, false, {}},
      {{{"Main Menu", "1"}}, "Type", 15, 16, true, {"Type"}},
      {{{"Main Menu", "2"}}, "Selection", 19, 16, false, {"Selection"}},
      {{print}, "Format", 19, 16, false, {"Format"}},
      {{print, {"Format", "5"}}, "Which Data", 21, 12, true, {"Which Data"}},
      {{print, {"Format", "1"}, {"Selection", "8"}}, "Sequence", 15, 16, true, {"Sequence"}},
      {{{"Main Menu", "8"}}, "Miscellaneous", 21, 24, true, {"Miscellaneous"}},
      {{setup}, "Setup", 18, 20, true, {"Setup"}},
      {{setup, {"Setup", "1"}}, "Page Eject", 15, 16, true, {"Page Eject", "Setup"}},
      {{setup, {"Setup", "2"}}, "Vary Color", 13, 16, true, {"Vary Color", "Setup"}},
      {{setup, {"Setup", "3"}}, "Label Width", 19, 16, true, {"Label Width", "Setup"}},
  };
  JourneyFromMainMenu journey(install_sample_names_file);
  Journey& user = journey.user();
  for (const MenuShown& menu : menus) {
    SCOPED_TRACE(menu.title);
    for (const auto& [title, key] : menu.way) user.in_menu(title, key);
    user.wait_for_menu(menu.title);
    EXPECT_EQ(user.text_at(menu.quit_row, menu.item_column, 25), " Q - Quit (or ESCape key)");
    EXPECT_EQ(user.text_at(menu.quit_row - 1, 1, 54) == std::string(54, ' '),
              menu.ends_with_blank_row);
    EXPECT_EQ(user.text_at(menu.quit_row + 1, 1, 54), std::string(54, ' '));
    EXPECT_EQ(user.text_at(menu.quit_row + 2, 1, 30), "        Enter desired value: _");
    for (const std::string& title : menu.back) user.in_menu(title, "Escape");
  }
  user.quit();
}

}  // namespace
}  // namespace cardoro::testing
