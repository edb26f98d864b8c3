// A help page is shown exactly as stored: control bytes in the help file reach the terminal only
// as glyphs, never as commands.
#include <gtest/gtest.h>

#include <string>

#include "store/help_file.hpp"
#include "support/e2e_files.hpp"
#include "support/harness.hpp"
#include "support/journey.hpp"

namespace cardoro::testing {
namespace {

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
