// Printing into a command that fails, as a user meets it in the real program: the run stops with
// the line naming the command, the terminal is given back and the names file is as it was.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "support/e2e_files.hpp"
#include "support/harness.hpp"
#include "support/journey.hpp"
#include "support/sample_names.hpp"

namespace cardoro::testing {
namespace {

TEST(PrintToInTmux, ACommandThatFailsStopsTheRunAndGivesTheTerminalBack) {
  const struct {
    std::string command;  // as typed in the shell, quoted
    std::string line;
  } cases[] = {
      {"'exit 3'", "cardoro: Device not ready (exit 3: exit status 3)"},
      {"'echo oops >&2; exit 1'", "cardoro: Device not ready (echo oops >&2; exit 1: oops)"},
      {"no-such-command-xyz", "cardoro: Device not ready (no-such-command-xyz: /bin/sh: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    std::string names_file;
    JourneyFromMainMenu journey(
        [&](const std::string& dir) {
          install_sample_names_file(dir);
          names_file = read_file(dir + "/DATA.ZD0");
        },
        {.arguments = "--print-to " + c.command + " 2>&1",
         .then = "echo \"modes: $(stty -a | tr ' ' '\\n' | grep -xE -- '-?(icanon|echo)' | "
                 "tr '\\n' ' ')\""});
    Journey& user = journey.user();
    user.in_menu("Main Menu", "6");
    user.in_menu("Format", "5");
    user.in_menu("Which Data", "1");
    user.in_menu("Selection", "6");
    user.in_menu("Sequence", "3");
    user.wait_for_text(8, 7, "Check printer loaded with forms.");
    user.push_any_key(12);
    user.wait_for_text(kPromptRow, 2, "Title (optional): ");
    user.answer(kPromptRow, 20, "");
    user.in_menu("Paper", "2");
    user.wait_for("exit=1");
    user.wait_for(c.line);
    user.wait_for("modes: icanon echo");
    EXPECT_EQ(user.tmux().pane_format("#{alternate_on}"), "0");
    EXPECT_EQ(user.file("DATA.ZD0"), names_file);
    EXPECT_NE(::access((journey.dir() + "/LPT1.PRN").c_str(), F_OK), 0);
  }
}

}  // namespace
}  // namespace cardoro::testing
