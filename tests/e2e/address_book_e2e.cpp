// The address book as a user meets it: previewed on the screen, then printed on one side.
#include <gtest/gtest.h>

#include <string>

#include "store/count_file.hpp"
#include "store/data_record.hpp"
#include "store/index_file.hpp"
#include "support/e2e_files.hpp"
#include "support/harness.hpp"
#include "support/pane_cells.hpp"
#include "support/tmux_session.hpp"

namespace cardoro::testing {
namespace {

// Two records, and a book of 30-character pages four blanks apart, a margin of 1 and 16 lines a
// page.
void write_names_file(const std::string& dir) {
  install_new_names_file(dir);
  write_file(dir + "/SETUP.ZD0", "7,1,0,3,1,30,4,16\r\n");
  NameRecord ann;
  ann.record_type = "p";
  ann.name = "Ann";
  ann.date_added = "123189";
  ann.date_changed = "99";
  NameRecord bakery = ann;
  bakery.record_type = "b";
  bakery.name = "Corner Bakery";
  bakery.phone = "(555) 015-3000";
  write_file(dir + "/DATA.ZD0", encode_data_record(ann) + encode_data_record(bakery));
  write_file(dir + "/INDEX.ZD0", encode_index_entry({"p",
                                                     "Lee\x04"
                                                     "Ann",
                                                     ""}) +
                                     encode_index_entry({"b", "Corner Bakery", ""}));
  write_file(dir + "/COUNT.ZD0", encode_count_file(2));
}

// Waits for a question and answers it.
void answer(TmuxSession& tmux, const std::string& question, const std::string& key) {
  ASSERT_TRUE(tmux.wait_for(question)) << question << "\n" << tmux.capture();
  tmux.send_keys({key});
}

TEST(AddressBookInTmux, PreviewThenPrintOneSide) {
  TempDir dir;
  write_names_file(dir.path());
  TmuxSession tmux({.command = shell_quote(CARDORO_BINARY) + "; echo exit=$?; exec sleep 600",
                    .directory = dir.path()});
  answer(tmux, "(Push any key to continue)", "x");
  answer(tmux, "Enter desired value:", "6");  // Print
  answer(tmux, "Setup Printer", "4");         // Address Book
  answer(tmux, "All data", "1");              // Telephone/Name
  answer(tmux, "Every Record", "8");
  answer(tmux, "File Rec#", "1");  // by key
  ASSERT_TRUE(tmux.wait_for("Title (optional):")) << tmux.capture();
  ASSERT_TRUE(wait_for_cursor(tmux, 7, 20)) << tmux.capture();
  tmux.send_keys({"Enter"});
  answer(tmux, "Preview Book (Y/N)?", "y");

  // The preview: the side drawn from row 3 in the preview geometry (margin 2, 30 + 4).
  ASSERT_TRUE(tmux.wait_for("Continue Preview (Y/N)?")) << tmux.capture();
  const std::string pane = tmux.capture();
  EXPECT_NE(pane.find("  .   Corner Bakery...(555) 015-3000"), std::string::npos) << pane;
  EXPECT_NE(pane.find("  .   Lee, Ann"), std::string::npos) << pane;
  tmux.send_keys({"y"});
  answer(tmux, "(Push any key to continue)", "x");  // the end of the preview
  answer(tmux, "Print Book (Y/N)?", "y");
  answer(tmux, "Both Sides", "1");  // One Side
  answer(tmux, "Continuous", "2");  // the Paper menu
  answer(tmux, "Check printer loaded with forms.", "x");
  ASSERT_TRUE(tmux.wait_for("Enter desired value:")) << tmux.capture();
  tmux.send_keys({"Escape"});
  ASSERT_TRUE(tmux.wait_for("exit=0")) << tmux.capture();

  // One side, worked out from the layout: margin 1, page width W 30, spacing S 4; a line is
  // 1 + 2W + 3S = 73 characters: the margin, ".", S - 1 blanks, the left page, S blanks, the
  // right page, S - 1 blanks, ".".
  const std::string dots = " " + std::string(72, '.') + "\r\n";
  const std::string blank = " ." + std::string(70, ' ') + ".\r\n";
  const auto line = [](const std::string& left, const std::string& right) {
    return " .   " + left + std::string(30 - left.size(), ' ') + "    " + right +
           std::string(30 - right.size(), ' ') + "   .\r\n";
  };
  std::string expected = dots + blank + blank;
  expected += line("Corner Bakery...(555) 015-3000", "");
  expected += line("Lee, Ann", "");
  for (int row = 3; row <= 16; ++row) expected += blank;  // the page's empty rows
  expected += blank;
  expected += line(std::string(12, ' ') + "- 1 -", std::string(12, ' ') + "- 2 -");
  expected += blank + dots;
  for (int feed = 0; feed < 59 - 16; ++feed) expected += " \r\n";  // to the end of the sheet
  EXPECT_EQ(read_file(dir.path() + "/LPT1.PRN"), expected);
}

}  // namespace
}  // namespace cardoro::testing
