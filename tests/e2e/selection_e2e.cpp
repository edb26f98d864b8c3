// The lettered selection list as a user meets it: 25 matches over two pages, a record changed from
// the second page, and the list back where it was left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/e2e_files.hpp"
#include "support/harness.hpp"
#include "support/pane_cells.hpp"
#include "support/tmux_session.hpp"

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
  TempDir dir;
  write_names_file(dir.path());
  TmuxSession tmux({.command = shell_quote(CARDORO_BINARY) + "; echo exit=$?; exec sleep 600",
                    .directory = dir.path()});
  ASSERT_TRUE(pass_opening_page(tmux)) << tmux.capture();
  tmux.send_keys({"2"});  // Change
  ASSERT_TRUE(tmux.wait_for("Every Record"));
  tmux.send_keys({"1"});  // Last Name/Key
  ASSERT_TRUE(wait_for_cursor(tmux, 7, 13)) << tmux.capture();
  tmux.send_text("S");
  tmux.send_keys({"Enter"});
  ASSERT_TRUE(tmux.wait_for("More...")) << tmux.capture();
  auto rows = tmux.rows();
  EXPECT_EQ(rows[0].rfind("     SEL    Name/Key       Rec#  Type  Categories", 0), 0u);
  EXPECT_EQ(rows[2].rfind("      a  SampleA♦Ann          1   P", 0), 0u) << rows[2];
  EXPECT_EQ(rows[21].rfind("      t  SampleT♦Ann         20   P", 0), 0u) << rows[21];
  EXPECT_EQ(rows[24].rfind("Change, Last Name/Key =S, 25 Recs", 0), 0u) << rows[24];
  EXPECT_NE(rows[4].find("More"), std::string::npos);  // the F2 legend entry

  tmux.send_keys({"F2"});  // page 2
  ASSERT_TRUE(tmux.wait_until([&](const std::string&) {
    return tmux.rows()[2].find("SampleU") != std::string::npos;
  })) << tmux.capture();
  EXPECT_EQ(tmux.capture().find("More..."), std::string::npos);
  tmux.send_keys({"c"});  // Sample W
  ASSERT_TRUE(tmux.wait_for("Rec# 23")) << tmux.capture();
  ASSERT_TRUE(wait_for_cursor(tmux, 2, 20)) << tmux.capture();
  tmux.send_text("Zed");
  tmux.send_keys({"F2"});

  // Back on page 2, line c highlighted, showing the changed record.
  ASSERT_TRUE(tmux.wait_until([&](const std::string&) {
    return tmux.rows()[4].find("SampleW♦Zed") != std::string::npos;
  })) << tmux.capture();
  rows = tmux.rows();
  EXPECT_EQ(rows[2].rfind("      a  SampleU♦Ann         21   P", 0), 0u) << rows[2];
  EXPECT_TRUE(is_black_on_white(parse_pane(tmux.capture(true)), 5, 10)) << tmux.capture(true);

  tmux.send_keys({"Escape"});
  ASSERT_TRUE(tmux.wait_for("Enter desired value:")) << tmux.capture();
  tmux.send_keys({"Escape"});
  ASSERT_TRUE(tmux.wait_for("exit=0")) << tmux.capture();
  const std::string index = read_file(dir.path() + "/INDEX.ZD0");
  EXPECT_EQ(index.substr(22 * 36, 36), std::string("p") + std::string(8, ' ') + "SampleW\x04Zed" +
                                           std::string(6, ' ') + std::string(10, ' '));
  EXPECT_EQ(read_file(dir.path() + "/DATA.ZD0").substr(22 * 254, 28), "Zed" + std::string(25, ' '));
}

}  // namespace
}  // namespace cardoro::testing
