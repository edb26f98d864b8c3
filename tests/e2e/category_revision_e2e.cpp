// Revise Categories as a user meets it: codes and descriptions edited on one screen, saved with
// Update or by moving on out of the last description, thrown away with Quit; CATEGORY.ZD0
// afterwards byte for byte, and the record form going by the new codes.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/e2e_files.hpp"
#include "support/harness.hpp"
#include "support/journey.hpp"

namespace cardoro::testing {
namespace {

constexpr int kCodeColumn = 5, kDescriptionColumn = 13;
// Category k stands on row 8 + k.
constexpr int row_of(int category) {
  return 8 + category;
}

// CATEGORY.ZD0 of these categories: code and description each 15 bytes wide, the rest empty.
std::string category_file(const std::vector<std::pair<std::string, std::string>>& categories) {
  std::string bytes;
  for (const auto& [code, description] : categories)
    bytes += padded(code, 15) + padded(description, 15);
  return bytes + std::string((15 - categories.size()) * 30, ' ');
}

const std::vector<std::pair<std::string, std::string>> kStarter = {
    {"F", "Family"},    {"R", "Friends"},       {"W", "Work"},    {"C", "Clients"},
    {"S", "Suppliers"}, {"H", "Holiday cards"}, {"D", "Doctors"}, {"N", "Neighbours"},
};

void open_revision(Journey& user) {
  user.in_menu("Main Menu", "7");
  user.wait_for_text(7, 2, "Category   Description");
  user.wait_for_cursor_at(row_of(1), kCodeColumn);
}

// Down from the code of `from` to the code of `to`, one field at a time.
void down_to(Journey& user, int from, int to) {
  for (int category = from; category < to; ++category)
    user.answer(row_of(category), kCodeColumn, "", "Down");
}

TEST(CategoryRevisionInTmux, UpdateSavesEveryFieldAndTheFormKnowsTheNewCode) {
  JourneyFromMainMenu journey(install_new_names_file);
  Journey& user = journey.user();
  ASSERT_EQ(user.file("CATEGORY.ZD0"), category_file(kStarter));
  open_revision(user);
  EXPECT_EQ(user.text_at(row_of(2), kCodeColumn, 23), "R       Friends________");
  EXPECT_EQ(user.text_at(row_of(9), kCodeColumn, 23), "_       _______________");
  EXPECT_EQ(user.text_at(5, 55, 1), "┬");

  down_to(user, 1, 2);
  // Typing the code over itself keeps it and moves on to the description.
  user.answer(row_of(2), kCodeColumn, "R", "");
  user.answer(row_of(2), kDescriptionColumn, "Friends & kin");
  down_to(user, 3, 9);
  user.answer(row_of(9), kCodeColumn, "X", "");
  user.answer(row_of(9), kDescriptionColumn, "Xmas list", "F2");
  user.wait_for_text(Journey::kMenuTitleRow, Journey::kMenuTitleColumn, "Main Menu");

  auto revised = kStarter;
  revised[1].second = "Friends & kin";
  revised.push_back({"X", "Xmas list"});
  EXPECT_EQ(user.file("CATEGORY.ZD0"), category_file(revised));

  // The new code is a category of the record form.
  user.in_menu("Main Menu", "1");
  user.in_menu("Type", "3");
  user.wait_for_text(16, 59, "X    Xmas list");
  user.answer(2, 20, "Cards");
  user.answer(4, 20, "X");
  user.wait_for_cursor_at(6, 20);
  EXPECT_EQ(user.text_at(25, 55, 25), std::string(25, ' '));
  user.answer(6, 20, "", "F1");
  user.quit();
}

TEST(CategoryRevisionInTmux, QuitThrowsTheEditsAwayAndLeavingTheLastFieldSaves) {
  JourneyFromMainMenu journey(install_new_names_file);
  Journey& user = journey.user();
  open_revision(user);
  user.answer(row_of(1), kCodeColumn, "F", "");
  user.answer(row_of(1), kDescriptionColumn, "Kin");
  user.answer(row_of(2), kCodeColumn, "", "F1");
  user.wait_for_text(Journey::kMenuTitleRow, Journey::kMenuTitleColumn, "Main Menu");
  EXPECT_EQ(user.file("CATEGORY.ZD0"), category_file(kStarter));

  // The old description is back; on the last row, Enter out of the description saves.
  open_revision(user);
  EXPECT_EQ(user.text_at(row_of(1), kDescriptionColumn, 15), "Family_________");
  down_to(user, 1, 15);
  user.answer(row_of(15), kCodeColumn, "Z", "");
  user.answer(row_of(15), kDescriptionColumn, "Zoo");
  user.wait_for_text(Journey::kMenuTitleRow, Journey::kMenuTitleColumn, "Main Menu");
  user.quit();
  EXPECT_EQ(user.file("CATEGORY.ZD0"),
            category_file(kStarter).substr(0, 14 * 30) + padded("Z", 15) + padded("Zoo", 15));
}

}  // namespace
}  // namespace cardoro::testing
