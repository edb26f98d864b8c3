// The screen program started on the names file of another directory (cardoro -d DIR), as a user
// meets it in tmux.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/e2e_files.hpp"
#include "support/harness.hpp"
#include "support/journey.hpp"
#include "support/tmux_session.hpp"

namespace cardoro::testing {
namespace {

TEST(DirectoryOptionInTmux, TheScreenProgramOpensTheNamesFileOfThatDirectory) {
  TempDir dir;
  const std::string names = dir.path() + "/names";
  ASSERT_EQ(::mkdir(names.c_str(), 0700), 0);
  install_new_names_file(names);
  // The current directory holds no names file: the program started there without -d stops.
  Journey user(dir.path(), {.arguments = "--dir names"});
  user.wait_for("(Push any key to continue)");
  user.press("x");
  user.wait_for_menu("Main Menu");
  EXPECT_EQ(user.tmux().rows()[3].substr(0, 11), "Records: 0 ");
  user.in_menu("Main Menu", "Escape");
  user.wait_for("exit=0");
  EXPECT_NE(::access((dir.path() + "/COUNT.ZD0").c_str(), F_OK), 0);
}

}  // namespace
}  // namespace cardoro::testing
