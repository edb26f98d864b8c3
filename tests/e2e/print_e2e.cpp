// Printing as a user meets it: labels of a category search, on the paper of LPT1.PRN.
#include <gtest/gtest.h>

#include <string>

#include "support/e2e_files.hpp"
#include "support/harness.hpp"
#include "support/journey.hpp"
#include "support/tmux_session.hpp"

namespace cardoro::testing {
namespace {

std::string padded(const std::string& text, std::size_t width = 28) {
  return text + std::string(width - text.size(), ' ');
}

// Three records: a personal and a business record in category F, and one in R only.
void write_names_file(const std::string& dir) {
  NameRecord ann;
  ann.record_type = "p";
  ann.name = "Ann";
  ann.key = "Lee";
  ann.categories = "F";
  ann.address_lines = {"12 Orchard Lane", "Millbrook, VT 05701", ""};
  NameRecord bakery = ann;
  bakery.record_type = "b";
  bakery.name = "Corner Bakery";
  bakery.key = "Corner Bakery";
  bakery.categories = "FR";
  bakery.address_lines = {"2 Market Square", "", ""};
  NameRecord other = ann;
  other.name = "Bob";
  other.key = "Moe";
  other.categories = "R";
  install_names_file(dir, {ann, bakery, other});
}

TEST(PrintInTmux, TwoUpLabelsOfACategorySearch) {
  JourneyFromMainMenu journey(write_names_file);
  Journey& user = journey.user();
  user.in_menu("Main Menu", "6");  // Print
  user.in_menu("Format", "2");     // 2 Up Labels
  user.in_menu("Selection", "3");  // Category
  user.answer(kPromptRow, kWhichCategoryField, "F");
  user.wait_for_menu("Sequence");
  EXPECT_NE(user.tmux().rows()[24].find("Print, 2 Up Labels, Category=F, No Notes, 2 Recs"),
            std::string::npos)
      << user.dump();
  user.in_menu("Sequence", "1");  // sorted by key
  user.wait_for("Check printer loaded with forms.");
  user.press("x");
  user.in_menu("Main Menu", "Escape");
  user.wait_for("exit=0");

  // One blank line to start the row, the four lines of a row of two labels (each 28 wide, three
  // blanks apart), and the blank line that ends the run.
  const std::string gap = "   ";
  const std::string expected =
      " \r\n" + padded("Corner Bakery") + gap + padded("Ann Lee") + "\r\n" +
      padded("2 Market Square") + gap + padded("12 Orchard Lane") + "\r\n" + padded("") + gap +
      padded("Millbrook, VT 05701") + "\r\n" + padded("") + gap + padded("") + "\r\n" + " \r\n";
  EXPECT_EQ(user.file("LPT1.PRN"), expected);
}

}  // namespace
}  // namespace cardoro::testing
