// A colour changed in Setup is the colour of every screen from then on, across a restart.
#include <gtest/gtest.h>

#include <string>

#include "support/e2e_files.hpp"
#include "support/harness.hpp"
#include "support/tmux_session.hpp"

namespace cardoro::testing {
namespace {

TEST(SetupInTmux, ANewBackgroundColourStaysAfterARestart) {
  TempDir dir;
  TmuxSession tmux({.command = new_names_file_then_two_runs(), .directory = dir.path()});
  ASSERT_TRUE(pass_opening_page(tmux)) << tmux.capture();
  tmux.send_keys({"v"});
  ASSERT_TRUE(tmux.wait_for("Number text lines")) << tmux.capture();
  tmux.send_keys({"2"});  // Monitor
  ASSERT_TRUE(tmux.wait_for("Vary Color")) << tmux.capture();
  tmux.send_keys({"2"});  // Background: blue becomes green
  ASSERT_TRUE(tmux.wait_until([&](const std::string&) {
    return tmux.capture(true).find("\x1b[42m") != std::string::npos;
  })) << tmux.capture(true);
  tmux.send_keys({"q"});  // leaves Vary Color, saving
  ASSERT_TRUE(tmux.wait_for("Number text lines")) << tmux.capture();
  tmux.send_keys({"q"});
  ASSERT_TRUE(tmux.wait_for("Revise Categories")) << tmux.capture();
  tmux.send_keys({"q"});
  ASSERT_TRUE(tmux.wait_for("first=0")) << tmux.capture();
  EXPECT_EQ(read_file(dir.path() + "/SETUP.ZD0"), "7,2,0,3,1,40,4,48\r\n");
  tmux.send_keys({"Enter"});

  // The second start: the opening page and the main menu in light grey on green.
  ASSERT_TRUE(tmux.wait_for("(Push any key to continue)")) << tmux.capture();
  EXPECT_NE(tmux.capture(true).find("\x1b[37m\x1b[42m\n      On-line HELP:"), std::string::npos)
      << tmux.capture(true);
  tmux.send_keys({"x"});
  ASSERT_TRUE(tmux.wait_for("Enter desired value:")) << tmux.capture();
  const std::string menu = tmux.capture(true);
  EXPECT_NE(menu.find("\x1b[37m\x1b[42m"), std::string::npos) << menu;
  EXPECT_EQ(menu.find("\x1b[44m"), std::string::npos) << menu;  // no blue left anywhere
  tmux.send_keys({"Escape"});
  ASSERT_TRUE(tmux.wait_for("second=0")) << tmux.capture();
}

}  // namespace
}  // namespace cardoro::testing
