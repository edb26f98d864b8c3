// Records as a user meets them in the real program: typed in, saved, and found again after a
// restart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/e2e_files.hpp"
#include "support/harness.hpp"
#include "support/journey.hpp"

namespace cardoro::testing {
namespace {

// Types two personal records and a business one into the forms, quits, and reads them back by
// number in a second run on the same directory. The second run has a Journey of its own, so what
// it shows comes from the files the first one left, and the first must have quit by then. Between
// saves the test waits for the next form's record number, which proves the save went through.
constexpr int kFieldColumn = 20;

// Screen rows count from 1 and the captured rows from 0, so row 4 reads rows()[3]. The row must
// lie on the screen, as nothing checks the index.
std::string row_text(Journey& user, int row) {
  return user.tmux().rows()[row - 1];
}

TEST(RecordsInTmux, AddedRecordsAreThereAfterARestart) {
  JourneyFromMainMenu journey(install_new_names_file);
  Journey& user = journey.user();
  user.in_menu("Main Menu", "1");
  user.in_menu("Type", "1");  // Personal
  user.answer(2, kFieldColumn, "Ann");
  user.answer(4, kFieldColumn, "Lee");
  user.answer(6, kFieldColumn, "12 Orchard Lane");
  user.answer(7, kFieldColumn, "Millbrook, VT 05701");
  user.answer(8, kFieldColumn, "");
  user.answer(10, kFieldColumn, "(555) 014-2231");
  user.answer(12, kFieldColumn, "F");
  user.answer(14, kFieldColumn, "Aunt");
  user.answer(16, kFieldColumn, "Likes lilacs", "F2");
  user.wait_for("Rec# 2");
  user.answer(2, kFieldColumn, "Bob");
  user.answer(4, kFieldColumn, "Moe", "F2");
  user.wait_for("Rec# 3");
  // Leaving the empty form uses up no number: the bakery below becomes record 3, and the form
  // after it shows Rec# 4.
  user.answer(2, kFieldColumn, "", "F1");  // the third form is left without a record
  user.in_menu("Main Menu", "1");
  user.in_menu("Type", "2");  // Business
  user.answer(2, kFieldColumn, "Corner Bakery");
  user.answer(4, kFieldColumn, "=");  // the business name copies the key
  user.answer(6, kFieldColumn, "2 Market Square", "F2");
  user.wait_for("Rec# 4");
  user.answer(2, kFieldColumn, "", "Escape");
  user.wait_for_menu("Main Menu");
  // Two forms were opened and left empty, one by F1 and one by Escape, and neither is counted.
  EXPECT_NE(row_text(user, 4).find("Records: 3"), std::string::npos) << user.dump();
  user.quit();

  Journey again(journey.dir());
  again.start();
  again.in_menu("Main Menu", "4");  // Inquire
  again.in_menu("Selection", "2");  // Record Number
  again.wait_for("Which Rec#?");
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
    again.answer(kPromptRow, kWhichRecField, inquiry.number);
    again.wait_for("(Push any key to continue)");
    // rfind with position 0 matches only at the start of the row, so the indent counts but text
    // further right does not.
    for (const Shown& shown : inquiry.shown)
      EXPECT_EQ(row_text(again, shown.row).rfind(shown.text, 0), 0u)
          << "record " << inquiry.number << ", row " << shown.row << "\n"
          << again.dump();
    // The date added depends on the day of the run, so only its label is looked for.
    EXPECT_NE(row_text(again, 4).find(" Added: "), std::string::npos);
    EXPECT_NE(row_text(again, 4).find("Changed: no"), std::string::npos);
    again.press("x");
    again.wait_for("Which Rec#?");
  }
  again.answer(kPromptRow, kWhichRecField, "", "F1");
  again.in_menu("Main Menu", "Escape");
  again.wait_for("exit=0");
}

}  // namespace
}  // namespace cardoro::testing
