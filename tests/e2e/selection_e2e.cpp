// The lettered selection list as a user meets it: 25 matches over two pages, a record changed from
// the second page, and the list back where it was left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/e2e_files.hpp"
#include "support/harness.hpp"
#include "support/journey.hpp"
#include "support/pane_cells.hpp"

namespace cardoro::testing {
namespace {

// Sample A .. Sample Y, first name Ann each, in slots 1..25.
void write_names_file(const std::string& dir) {
  std::vector<NameRecord> records(25);
  for (int n = 0; n < 25; ++n) {
    records[n].record_type = "p";
    records[n].name = "Ann";
    records[n].key = std::string("Sample") + char('A' + n);
  }
  install_names_file(dir, records);
}

TEST(SelectionListInTmux, AChangeFromThePageTwoListComesBackToPageTwo) {
  JourneyFromMainMenu journey(write_names_file);
  Journey& user = journey.user();
  user.in_menu("Main Menu", "2");  // Change
  user.in_menu("Selection", "1");  // Last Name/Key
  user.answer(kPromptRow, kWhichKeyField, "S");
  user.wait_for("More...");
  auto rows = user.tmux().rows();
  EXPECT_EQ(rows[0].rfind("     SEL    Name/Key       Rec#  Type  Categories", 0), 0u);
  EXPECT_EQ(rows[2].rfind("      a  SampleA♦Ann          1   P", 0), 0u) << rows[2];
  EXPECT_EQ(rows[21].rfind("      t  SampleT♦Ann         20   P", 0), 0u) << rows[21];
  EXPECT_EQ(rows[24].rfind("Change, Last Name/Key =S, 25 Recs", 0), 0u) << rows[24];
  EXPECT_NE(rows[4].find("More"), std::string::npos);  // the F2 legend entry

  user.press("F2");  // page 2
  user.wait_until("page 2 of the list", [](const PaneCells& cells) {
    return text_at(cells, 3, 1, 80).find("SampleU") != std::string::npos;
  });
  EXPECT_EQ(user.dump().find("More..."), std::string::npos);
  user.press("c");  // Sample W
  user.wait_for("Rec# 23");
  user.answer(2, 20, "Zed", "F2");

  // Back on page 2, line c highlighted, showing the changed record.
  user.wait_until("the changed record on the list", [](const PaneCells& cells) {
    return text_at(cells, 5, 1, 80).find("SampleW♦Zed") != std::string::npos;
  });
  rows = user.tmux().rows();
  EXPECT_EQ(rows[2].rfind("      a  SampleU♦Ann         21   P", 0), 0u) << rows[2];
  EXPECT_TRUE(is_black_on_white(user.screen(), 5, 10)) << user.tmux().capture(true);

  user.press("Escape");
  user.in_menu("Main Menu", "Escape");
  user.wait_for("exit=0");
  const std::string index = user.file("INDEX.ZD0");
  EXPECT_EQ(index.substr(22 * 36, 36), std::string("p") + std::string(8, ' ') + "SampleW\x04Zed" +
                                           std::string(6, ' ') + std::string(10, ' '));
  EXPECT_EQ(user.file("DATA.ZD0").substr(22 * 254, 28), "Zed" + std::string(25, ' '));
}

}  // namespace
}  // namespace cardoro::testing
