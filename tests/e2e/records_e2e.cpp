// Records as a user meets them in the real program: typed in, saved, and found again after a
// restart.
#include <gtest/gtest.h>

#include <string>

#include "support/e2e_files.hpp"
#include "support/harness.hpp"
#include "support/pane_cells.hpp"
#include "support/tmux_session.hpp"

namespace cardoro::testing {
namespace {

constexpr int kFieldColumn = 20;

// Types a field's text once its cursor shows, then the key that ends it.
void fill(TmuxSession& tmux, int row, const std::string& text, const std::string& end_key) {
  ASSERT_TRUE(wait_for_cursor(tmux, row, kFieldColumn)) << "row " << row << "\n" << tmux.capture();
  if (!text.empty()) tmux.send_text(text);
  tmux.send_keys({end_key});
}

std::string row_text(const TmuxSession& tmux, int row) {
  return tmux.rows()[row - 1];
}

TEST(RecordsInTmux, AddedRecordsAreThereAfterARestart) {
  TempDir dir;
  TmuxSession tmux({.command = new_names_file_then_two_runs(), .directory = dir.path()});
  ASSERT_TRUE(pass_opening_page(tmux)) << tmux.capture();
  tmux.send_keys({"1"});
  ASSERT_TRUE(tmux.wait_for("Notecards"));
  tmux.send_keys({"1"});  // Personal
  fill(tmux, 2, "Ann", "Enter");
  fill(tmux, 4, "Lee", "Enter");
  fill(tmux, 6, "12 Orchard Lane", "Enter");
  fill(tmux, 7, "Millbrook, VT 05701", "Enter");
  fill(tmux, 8, "", "Enter");
  fill(tmux, 10, "(555) 014-2231", "Enter");
  fill(tmux, 12, "F", "Enter");
  fill(tmux, 14, "Aunt", "Enter");
  fill(tmux, 16, "Likes lilacs", "F2");
  ASSERT_TRUE(tmux.wait_for("Rec# 2")) << tmux.capture();
  fill(tmux, 2, "Bob", "Enter");
  fill(tmux, 4, "Moe", "F2");
  ASSERT_TRUE(tmux.wait_for("Rec# 3")) << tmux.capture();
  fill(tmux, 2, "", "F1");  // the third form is left without a record
  ASSERT_TRUE(tmux.wait_for("Enter desired value:"));
  tmux.send_keys({"1"});
  ASSERT_TRUE(tmux.wait_for("Notecards"));
  tmux.send_keys({"2"});  // Business
  fill(tmux, 2, "Corner Bakery", "Enter");
  fill(tmux, 4, "=", "Enter");  // the business name copies the key
  fill(tmux, 6, "2 Market Square", "F2");
  ASSERT_TRUE(tmux.wait_for("Rec# 4")) << tmux.capture();
  fill(tmux, 2, "", "Escape");
  ASSERT_TRUE(tmux.wait_for("Enter desired value:"));
  EXPECT_NE(row_text(tmux, 4).find("Records: 3"), std::string::npos) << tmux.capture();
  tmux.send_keys({"q"});
  ASSERT_TRUE(tmux.wait_for("first=0")) << tmux.capture();
  tmux.send_keys({"Enter"});

  ASSERT_TRUE(pass_opening_page(tmux)) << tmux.capture();
  tmux.send_keys({"4"});  // Inquire
  ASSERT_TRUE(tmux.wait_for("Every Record"));
  tmux.send_keys({"2"});  // Record Number
  ASSERT_TRUE(tmux.wait_for("Which Rec#?"));
  struct Shown {
    int row;
    std::string text;
  };
  const struct {
    std::string number;
    std::vector<Shown> shown;
  } inquiries[] = {
      {"1",
       {{3, "      Record: # 1          Type: Personal"},
        {5, "      Cat(s): F         Re-sort: Aunt"},
        {6, "         Key: Lee"},
        {8, "      Ann Lee"},
        {9, "      12 Orchard Lane"},
        {10, "      Millbrook, VT 05701"},
        {13, "      (555) 014-2231"},
        {15, "      Likes lilacs"},
        {20, "      (Push any key to continue)"}}},
      {"2", {{3, "      Record: # 2          Type: Personal"}, {8, "      Bob Moe"}}},
      {"3",
       {{3, "      Record: # 3          Type: Business"},
        {6, "         Key: Corner Bakery"},
        {8, "      Corner Bakery"},
        {9, "      2 Market Square"}}},
  };
  for (const auto& inquiry : inquiries) {
    ASSERT_TRUE(wait_for_cursor(tmux, 7, 14)) << tmux.capture();
    tmux.send_text(inquiry.number);
    tmux.send_keys({"Enter"});
    ASSERT_TRUE(tmux.wait_for("(Push any key to continue)")) << tmux.capture();
    for (const Shown& shown : inquiry.shown)
      EXPECT_EQ(row_text(tmux, shown.row).rfind(shown.text, 0), 0u)
          << "record " << inquiry.number << ", row " << shown.row << "\n"
          << tmux.capture();
    EXPECT_NE(row_text(tmux, 4).find(" Added: "), std::string::npos);
    EXPECT_NE(row_text(tmux, 4).find("Changed: no"), std::string::npos);
    tmux.send_keys({"x"});
    ASSERT_TRUE(tmux.wait_for("Which Rec#?")) << tmux.capture();
  }
  ASSERT_TRUE(wait_for_cursor(tmux, 7, 14));
  tmux.send_keys({"F1"});
  ASSERT_TRUE(tmux.wait_for("Enter desired value:"));
  tmux.send_keys({"Escape"});
  ASSERT_TRUE(tmux.wait_for("second=0")) << tmux.capture();
}

}  // namespace
}  // namespace cardoro::testing
