// Printing into a command that fails, as a user meets it in the real program: the run stops with
// the line naming the command, the terminal is given back and the names file is as it was; the
// command of the configuration file prints unless --print-to names another.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/e2e_files.hpp"
#include "support/harness.hpp"
#include "support/journey.hpp"
#include "support/sample_names.hpp"

namespace cardoro::testing {
namespace {

// A phone list of the whole names file, to the end of its paper question; the run then goes to
// the printer.
void print_a_phone_list(Journey& user) {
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
}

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
    print_a_phone_list(user);
    user.wait_for("exit=1");
    user.wait_for(c.line);
    user.wait_for("modes: icanon echo");
    EXPECT_EQ(user.tmux().pane_format("#{alternate_on}"), "0");
    EXPECT_EQ(user.file("DATA.ZD0"), names_file);
    EXPECT_NE(::access((journey.dir() + "/LPT1.PRN").c_str(), F_OK), 0);
  }
}

// The configuration's print-to is the screen program's printer, and --print-to wins over it.
TEST(PrintToInTmux, TheConfiguredCommandPrintsUnlessTheOptionNamesAnother) {
  const struct {
    std::string arguments;
    std::string line;
  } cases[] = {
      {"", "cardoro: Device not ready (echo A=1 '#2'; exit 3: A=1 #2)"},
      {"--print-to 'exit 4'", "cardoro: Device not ready (exit 4: exit status 4)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    TempDir home;
    ASSERT_EQ(::mkdir((home.path() + "/.config").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((home.path() + "/.config/cardoro").c_str(), 0700), 0);
    write_file(home.path() + "/.config/cardoro/config", "print-to = echo A=1 '#2'; exit 3\n");
    JourneyFromMainMenu journey(
        install_sample_names_file,
        {.arguments = c.arguments + " 2>&1", .environment = "HOME=" + shell_quote(home.path())});
    Journey& user = journey.user();
    print_a_phone_list(user);
    user.wait_for("exit=1");
    user.wait_for(c.line);
    EXPECT_NE(::access((journey.dir() + "/LPT1.PRN").c_str(), F_OK), 0);
  }
}

}  // namespace
}  // namespace cardoro::testing
