// The address book as a user meets it: previewed on the screen, then printed on one side.
#include <gtest/gtest.h>

#include <string>

#include "store/count_file.hpp"
#include "store/data_record.hpp"
#include "store/index_file.hpp"
#include "support/e2e_files.hpp"
#include "support/harness.hpp"
#include "support/journey.hpp"
#include "support/sample_names.hpp"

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

TEST(AddressBookInTmux, PreviewThenPrintOneSide) {
  JourneyFromMainMenu journey(write_names_file);
  Journey& user = journey.user();
  user.in_menu("Main Menu", "6");   // Print
  user.in_menu("Format", "4");      // Address Book
  user.in_menu("Which Data", "1");  // Telephone/Name
  user.in_menu("Selection", "8");   // Every Record
  user.in_menu("Sequence", "1");    // by key
  user.wait_for("Title (optional):");
  user.answer(kPromptRow, 20, "");
  user.wait_for_text(2, 7, "Preview Book (Y/N)?");
  user.answer(2, 27, "y", "");

  // The preview: the side drawn from row 3 in the preview geometry (margin 2, 30 + 4).
  user.wait_for("Continue Preview (Y/N)?");
  const std::string pane = user.dump();
  EXPECT_NE(pane.find("  .   Corner Bakery...(555) 015-3000"), std::string::npos) << pane;
  EXPECT_NE(pane.find("  .   Lee, Ann"), std::string::npos) << pane;
  user.press("y");
  user.wait_for("(Push any key to continue)");  // the end of the preview
  user.press("x");
  user.wait_for_text(2, 7, "Print Book (Y/N)?");
  user.answer(2, 25, "y", "");
  user.in_menu("Print Pages", "1");  // One Side
  user.in_menu("Paper", "2");        // Continuous
  user.wait_for_text(8, 7, "Check printer loaded with forms.");
  user.push_any_key(12);
  user.in_menu("Main Menu", "Escape");
  user.wait_for("exit=0");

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
  EXPECT_EQ(user.file("LPT1.PRN"), expected);
}

// A book line of the settings below (margin 1, pages 30 wide, 2 apart): the margin, ".", one
// blank, the left page, two blanks, the right page, one blank, ".".
std::string book_line(const std::string& left, const std::string& right) {
  return " . " + padded(left, 30) + "  " + padded(right, 30) + " .\r\n";
}

// The lines of an entry after its first are indented by one more blank and one narrower.
std::string entry_line(const std::string& left, const std::string& right) {
  return " .  " + padded(left, 29) + "   " + padded(right, 29) + " .\r\n";
}

std::string footer(int page) {
  return std::string(12, ' ') + "- " + std::to_string(page) + " -";
}

TEST(AddressBookInTmux, BothSidesWithACoverOneEntryAPage) {
  // Eight lines a page and the data of Comments/Phone/Name/Address, eight lines an entry: each
  // of the four records has a page to itself, so the book has four pages on two sides.
  JourneyFromMainMenu journey([](const std::string& dir) {
    install_sample_names_file(dir);
    write_file(dir + "/SETUP.ZD0", "7,1,0,3,1,30,2,8\r\n");
  });
  Journey& user = journey.user();
  user.in_menu("Main Menu", "6");
  user.in_menu("Format", "4");
  user.in_menu("Which Data", "4");
  user.in_menu("Selection", "8");  // notecards included with these data
  user.in_menu("Sequence", "1");
  user.answer(kPromptRow, 20, "Book");
  user.wait_for_text(2, 7, "Preview Book (Y/N)?");
  user.answer(2, 27, "n", "");
  user.wait_for_text(2, 7, "Print Book (Y/N)?");
  user.answer(2, 25, "y", "");
  // Both sides are always single sheets: no Paper menu.
  user.in_menu("Print Pages", "2");
  user.wait_for_text(8, 7, "Check printer loaded with forms.");
  user.push_any_key(12);
  user.wait_for_text(kPromptRow, 2, "Insert new page into printer");
  user.push_any_key(8);
  user.wait_for_text(kPromptRow, 2, "Re-insert current page to print back side");
  user.push_any_key(8);
  user.wait_for_menu("Main Menu");
  user.quit();

  const std::string dots = " " + std::string(66, '.') + "\r\n";
  const std::string blank = " ." + std::string(64, ' ') + ".\r\n";
  std::string feed;  // to the end of the sheet: 59 less the eight lines of a page
  for (int n = 0; n < 51; ++n) feed += " \r\n";
  const auto blanks = [&](int count) {
    std::string lines;
    for (int n = 0; n < count; ++n) lines += blank;
    return lines;
  };

  // The cover: the title two blanks into the right page, the date further down.
  std::string expected = dots + blanks(8) + " . " + std::string(34, ' ') + "Book" +
                         std::string(24, ' ') + " .\r\n" + blanks(2) + " . " +
                         std::string(47, ' ') + today_text() + std::string(5, ' ') + " .\r\n" +
                         blank + dots + feed;
  // Side 1, the front of the sheet: page 4 on the left, page 1 on the right.
  expected += dots + blanks(2) + book_line("Moe, Bob", "* Compressed") +
              entry_line("9 Elm Row", "27 15") + entry_line("", "1000 0 x 18") +
              entry_line("", std::string(27, ' ') + "65");
  for (int n = 0; n < 4; ++n) expected += entry_line("", "");
  expected += blank + book_line(footer(4), footer(1)) + blank + dots + feed;
  // Side 2, its back: pages 2 and 3.
  expected += dots + blanks(2) +
              book_line("Corner Bakery Ltd.....555-0199", "Lee, Ann........(555) 014-2231") +
              entry_line("2 Market Square", "12 Orchard Lane") +
              entry_line("", "Millbrook, VT 05701") + entry_line("", "") +
              entry_line("", "Likes lilacs");
  for (int n = 0; n < 3; ++n) expected += entry_line("", "");
  expected += blank + book_line(footer(2), footer(3)) + blank + dots + feed;
  EXPECT_EQ(user.file("LPT1.PRN"), expected);
}

}  // namespace
}  // namespace cardoro::testing
