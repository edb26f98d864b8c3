/*
 * Calls show_help directly, without a menu around it. Viewer puts into the state what a menu would
 * have left there, the first help page, the number of help keys and the scan code of the key
 * pressed, and the script holds only the keys that answer the page. The tests check which page is
 * chosen and where its text lands on the screen.
 */
#include "ui/help_viewer.hpp"

#include <gtest/gtest.h>

#include <string>

#include "general_fixture.hpp"
#include "ui/keys.hpp"

namespace cardoro {
namespace {

using testing::Harness;
using testing::returns;

// Page n holds nine lines "n.k" followed by blanks; the last line ends in "|" at its 38th place,
// so the full width of every line can be seen on the screen.
std::string lettered_help_file() {
  std::string bytes;
  for (int page = 1; page <= 82; ++page) {
    for (int k = 1; k <= 9; ++k) {
      std::string line = std::to_string(page) + "." + std::to_string(k);
      line.resize(38, ' ');
      if (k == 9) line.back() = '|';
      bytes += line;
    }
  }
  return bytes;
}

struct Viewer {
  Harness h;
  Viewer(int help_page, int help_key_count, int scan_code, const char* keys) {
    h.write_file("HELP.ZD1", lettered_help_file());
    h.state.SetupSettings = {7, 1, 0, 3, 1, 40, 4, 48};
    h.screen().set_colors(7, 1, 1);
    h.state.legend.help_page = help_page;
    h.state.legend.help_key_count = help_key_count;
    // The help key counts as already pressed: it is taken from here, not from the script.
    h.state.editor.last_scan_code = scan_code;
    h.type(keys);
  }
  bool run() {
    return returns([&] { show_help(h.state); });
  }
};

TEST(HelpViewer, EachFunctionKeyShowsItsPageCountedFromTheFirst) {
  const struct {
    const char* menu;
    int help_page, help_key_count, scan_code;
    const char* first_line;  // nullptr: the key has no page
  } cases[] = {
      {"Main Menu F1", 26, 9, scan::F1, "26.1"},    {"Main Menu F9", 26, 9, scan::F1 + 8, "34.1"},
      {"Main Menu F10", 26, 9, scan::F10, nullptr}, {"Which Data F6", 77, 6, scan::F1 + 5, "82.1"},
      {"Setup F1", 21, 1, scan::F1, "21.1"},        {"Setup F2", 21, 1, scan::F2, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.menu);
    Viewer viewer(c.help_page, c.help_key_count, c.scan_code, "{Esc}");
    EXPECT_TRUE(viewer.run());
    const Harness& h = viewer.h;
    EXPECT_EQ(h.text(2, 7, 13), "On-line HELP:");
    if (c.first_line) {
      EXPECT_EQ(h.text(5, 7, 4), c.first_line);
      EXPECT_EQ(h.text(16, 7, 26), "(Push any key to continue)");
    } else {
      // The refusal is one line at column 7, and its prompt moves up from row 16 to row 7.
      EXPECT_EQ(h.text(4, 1, 31), "      Use another Function Key ");
      EXPECT_EQ(h.text(5, 1, 80), std::string(80, ' '));
      EXPECT_EQ(h.text(7, 7, 26), "(Push any key to continue)");
    }
    // The legend must survive the call, and the key that closed the page stays in last_key_text.
    EXPECT_EQ(h.state.legend.help_page, c.help_page);
    EXPECT_EQ(h.state.legend.help_key_count, c.help_key_count);
    EXPECT_EQ(h.state.last_key_text, key::Esc);
  }
}

TEST(HelpViewer, APageStandsOnRows5To13InColumns7To44AsStored) {
  Viewer viewer(26, 9, scan::F1 + 8, "");
  EXPECT_FALSE(viewer.run());
  const Harness& h = viewer.h;
  for (int k = 1; k <= 9; ++k) {
    SCOPED_TRACE(k);
    std::string line = "34." + std::to_string(k);
    line.resize(38, ' ');
    if (k == 9) line.back() = '|';
    // Six blanks, 38 cells of text and 36 blanks make up the 80 columns.
    EXPECT_EQ(h.text(4 + k, 1, 80), "      " + line + std::string(36, ' '));
    EXPECT_EQ(h.colors(4 + k, 44), std::make_pair(7, 1));
  }
  EXPECT_EQ(h.text(14, 1, 80), std::string(80, ' '));
  EXPECT_EQ(h.colors(16, 7), std::make_pair(0, 7));
  // The prompt's 26 characters end at column 32, so the highlight must stop before 33.
  EXPECT_EQ(h.colors(16, 33), std::make_pair(7, 1));
}

}  // namespace
}  // namespace cardoro
