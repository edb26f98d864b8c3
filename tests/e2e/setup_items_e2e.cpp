// Every Setup item as a user meets it: the page eject (with a code of its own), the colours, the
// label width and the four layout values of the address book, each refused value asked again and
// each accepted one in SETUP.ZD0 at once; a new colour still there after a restart; and NO_COLOR,
// which draws without colours and leaves the colours of SETUP.ZD0 to Setup.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/e2e_files.hpp"
#include "support/harness.hpp"
#include "support/journey.hpp"
#include "support/pane_cells.hpp"

namespace cardoro::testing {
namespace {

void expect_settings(const Journey& user, const std::string& line) {
  EXPECT_EQ(user.file("SETUP.ZD0"), line + "\r\n");
}

// Answers a Setup number question and waits for the Setup menu to be back.
void answer_setting(Journey& user, int field, const std::string& value) {
  user.answer(kPromptRow, field, value);
  user.wait_for_menu("Setup");
}

TEST(SetupInTmux, EveryItemIsSavedAsSoonAsItIsChosen) {
  JourneyFromMainMenu journey(install_new_names_file);
  Journey& user = journey.user();
  user.in_menu("Main Menu", "v");
  user.wait_for_menu("Setup");
  EXPECT_EQ(user.text_at(9, 7, 25), "Misc.         1 - Printer");
  EXPECT_EQ(user.text_at(13, 7, 29), "Addr. Book    4 - Left Margin");
  // The list ends with a blank row; Quit comes below it.
  EXPECT_EQ(user.text_at(18, 20, 25), " Q - Quit (or ESCape key)");

  // Leaving Page Eject or Label Width with Quit writes nothing; leaving Vary Color always
  // rewrites the file (a new file takes the old one's place).
  const auto file_id = [&] {
    struct stat status {};
    EXPECT_EQ(::stat((journey.dir() + "/SETUP.ZD0").c_str(), &status), 0);
    return status.st_ino;
  };
  const auto starter = file_id();
  user.press("1");
  user.in_menu("Page Eject", "q");
  user.in_menu("Setup", "3");
  user.in_menu("Label Width", "Escape");
  user.wait_for_menu("Setup");
  EXPECT_EQ(file_id(), starter);
  user.press("2");
  user.in_menu("Vary Color", "Escape");
  user.wait_for_menu("Setup");
  EXPECT_NE(file_id(), starter);
  expect_settings(user, "7,1,0,3,1,40,4,48");

  // Page eject: a code of the user's own, asked until it lies in 1..255.
  user.in_menu("Setup", "1");
  user.in_menu("Page Eject", "3");
  constexpr int kTofField = 21;
  user.wait_for_text(kPromptRow, 2, "TOF value (1-255)? ");
  user.answer_refused(kPromptRow, kTofField, "0", "___");
  user.answer_refused(kPromptRow, kTofField, "256", "___");
  answer_setting(user, kTofField, "27");
  expect_settings(user, "7,1,27,3,1,40,4,48");
  // The menu opens on the current choice, Custom: Enter alone picks it, with the field empty.
  user.press("1");
  user.wait_for_text(Journey::kMenuTitleRow, Journey::kMenuTitleColumn, "Page Eject");
  user.wait_for_cursor_at(17, 30);
  EXPECT_TRUE(is_black_on_white(user.screen(), 13, 21)) << user.dump();  // "Custom"
  EXPECT_FALSE(is_black_on_white(user.screen(), 9, 21));
  user.press("Enter");
  user.wait_for_text(kPromptRow, kTofField, "___");
  answer_setting(user, kTofField, "255");
  expect_settings(user, "7,1,255,3,1,40,4,48");
  user.press("1");
  user.in_menu("Page Eject", "2");  // Std. Eject
  user.wait_for_menu("Setup");
  expect_settings(user, "7,1,12,3,1,40,4,48");

  // Foreground: light grey becomes dark grey; leaving the menu saves.
  user.press("2");
  user.in_menu("Vary Color", "1");
  // Dark grey is the bright black of the terminal's sixteen colours.
  user.wait_until("dark grey letters", [](const PaneCells& cells) {
    return cell_at(cells, Journey::kMenuTitleRow, Journey::kMenuTitleColumn).fg == 90;
  });
  user.in_menu("Vary Color", "q");
  user.wait_for_menu("Setup");
  expect_settings(user, "8,1,12,3,1,40,4,48");

  // Label width: the menu opens on the current width, 3 inch.
  user.press("3");
  user.wait_for_text(Journey::kMenuTitleRow, Journey::kMenuTitleColumn, "Label Width");
  user.wait_for_cursor_at(21, 30);
  EXPECT_TRUE(is_black_on_white(user.screen(), 13, 21)) << user.dump();
  user.in_menu("Label Width", "1");  // Laser (2 5/8)
  user.wait_for_menu("Setup");
  expect_settings(user, "8,1,12,1,1,40,4,48");

  // The address book's values: each field starts with the current value (1 shows as 1 and an
  // underscore), a refused value comes back in the field of the question asked again.
  const struct {
    std::string item, question, current;
    std::vector<std::string> refused;
    std::string accepted, settings;
  } numbers[] = {
      {"4", "Left Margin Spaces (default=1): ", "1_", {}, "5", "8,1,12,1,5,40,4,48"},
      {"5", "Text column width (30-60 spaces): ", "40", {"25"}, "45", "8,1,12,1,5,45,4,48"},
      {"6", "Spaces betw. columns (2-30): ", "4_", {}, "3", "8,1,12,1,5,45,3,48"},
      // Not a multiple of 8, and above 80.
      {"7",
       "Number text lines/page (8,16,24,32,etc): ",
       "48",
       {"20", "88"},
       "16",
       "8,1,12,1,5,45,3,16"},
  };
  for (const auto& number : numbers) {
    SCOPED_TRACE(number.question);
    const int field = 2 + static_cast<int>(number.question.size());
    user.press(number.item);
    user.wait_for_text(kPromptRow, 2, number.question + number.current);
    for (const std::string& refused : number.refused)
      user.answer_refused(kPromptRow, field, refused, refused);
    answer_setting(user, field, number.accepted);
    expect_settings(user, number.settings);
  }

  user.press("q");
  user.quit();
  expect_settings(user, "8,1,12,1,5,45,3,16");
}

// A colour changed in Setup is the colour of every screen from then on.
TEST(SetupInTmux, ANewBackgroundColourStaysAfterARestart) {
  JourneyFromMainMenu journey(install_new_names_file);
  Journey& user = journey.user();
  user.in_menu("Main Menu", "v");
  user.in_menu("Setup", "2");       // Monitor
  user.in_menu("Vary Color", "2");  // Background: blue becomes green
  ASSERT_TRUE(user.tmux().wait_until([&](const std::string&) {
    return user.tmux().capture(true).find("\x1b[42m") != std::string::npos;
  })) << user.tmux().capture(true);
  user.in_menu("Vary Color", "q");  // leaves Vary Color, saving
  user.in_menu("Setup", "q");
  user.quit();
  EXPECT_EQ(user.file("SETUP.ZD0"), "7,2,0,3,1,40,4,48\r\n");

  // The second start: the opening page and the main menu in light grey on green.
  Journey again(journey.dir());
  again.wait_for("(Push any key to continue)");
  EXPECT_NE(again.tmux().capture(true).find("\x1b[37m\x1b[42m\n      On-line HELP:"),
            std::string::npos)
      << again.tmux().capture(true);
  again.press("x");
  again.wait_for_menu("Main Menu");
  const std::string menu = again.tmux().capture(true);
  EXPECT_NE(menu.find("\x1b[37m\x1b[42m"), std::string::npos) << menu;
  EXPECT_EQ(menu.find("\x1b[44m"), std::string::npos) << menu;  // no blue left anywhere
  again.in_menu("Main Menu", "Escape");
  again.wait_for("exit=0");
}

// True when no cell of the pane has a colour of its own.
bool without_colours(const PaneCells& cells) {
  for (const auto& row : cells)
    for (const PaneCell& cell : row)
      if (cell.fg != 39 || cell.bg != 49) return false;
  return true;
}

TEST(SetupInTmux, NoColorDrawsWithoutColoursAndSetupStillSavesWhatIsChosen) {
  const auto install = [](const std::string& dir) {
    install_new_names_file(dir);
    write_file(dir + "/SETUP.ZD0", "15,1,0,3,1,40,4,48\r\n");
  };
  // Set but empty, it is as if it were not set.
  {
    JourneyFromMainMenu journey(install, {.arguments = "", .environment = "NO_COLOR="});
    EXPECT_FALSE(without_colours(journey.user().screen()));
    journey.user().quit();
  }
  JourneyFromMainMenu journey(install, {.arguments = "", .environment = "NO_COLOR=1"});
  Journey& user = journey.user();
  // The highlighted item and the status line stand out in reverse video, as on a terminal
  // without colours.
  PaneCells cells = user.screen();
  EXPECT_TRUE(without_colours(cells)) << user.tmux().capture(true);
  EXPECT_TRUE(cell_at(cells, 9, 29).reverse);
  EXPECT_TRUE(cell_at(cells, 25, 1).reverse);
  EXPECT_FALSE(cell_at(cells, 10, 29).reverse);
  user.in_menu("Main Menu", "v");
  user.in_menu("Setup", "3");  // Addr. Labels: a save of every setting
  user.in_menu("Label Width", "5");
  user.in_menu("Setup", "q");
  user.wait_for_menu("Main Menu");
  expect_settings(user, "15,1,0,5,1,40,4,48");
  user.in_menu("Main Menu", "v");
  user.in_menu("Setup", "2");       // Monitor
  user.in_menu("Vary Color", "2");  // Background: blue becomes green
  user.in_menu("Vary Color", "q");
  user.in_menu("Setup", "q");
  user.wait_for_menu("Main Menu");
  EXPECT_TRUE(without_colours(user.screen())) << user.tmux().capture(true);
  user.quit();
  expect_settings(user, "15,2,0,5,1,40,4,48");
}

}  // namespace
}  // namespace cardoro::testing
