// A colour changed in Setup is the colour of every screen from then on, across a restart.
#include <gtest/gtest.h>

#include <string>

#include "support/e2e_files.hpp"
#include "support/harness.hpp"
#include "support/journey.hpp"
#include "support/tmux_session.hpp"

namespace cardoro::testing {
namespace {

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

}  // namespace
}  // namespace cardoro::testing
