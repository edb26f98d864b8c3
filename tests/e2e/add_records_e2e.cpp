// Add as a user meets it: one record of each type typed into its form, the form's warnings on
// the way, and the names file written byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/e2e_files.hpp"
#include "support/harness.hpp"
#include "support/journey.hpp"

namespace cardoro::testing {
namespace {

constexpr int kField = 20;
constexpr int kMessageRow = 25, kMessageColumn = 55;

std::string entry(const std::string& type_and_categories, const std::string& key,
                  const std::string& resort = "") {
  return padded(type_and_categories, 9) + padded(key, 17) + padded(resort, 10);
}

TEST(AddInTmux, OneRecordOfEachTypeWithTheFormsWarnings) {
  JourneyFromMainMenu journey(install_new_names_file);
  Journey& user = journey.user();

  user.in_menu("Main Menu", "1");
  user.in_menu("Type", "1");  // Personal
  user.wait_for_text(1, 52, "Rec# 1");
  EXPECT_EQ(user.text_at(2, 7, 11), "     First:");
  EXPECT_EQ(user.text_at(12, 7, 11), "Categories:");
  user.answer(2, kField, "Ann Marie");
  user.answer(4, kField, "Lee");
  // 28 characters: too long for the 2 5/8 inch label, not for the 3 inch one.
  user.answer(6, kField, "1234 Long Mountain Road East");
  user.wait_for_text(kMessageRow, kMessageColumn, "2 5/8 inch Label exceeded");
  user.answer(7, kField, "", "F2");
  user.wait_for_text(1, 52, "Rec# 2");
  user.answer(2, kField, "", "F1");  // the second form is left without a record

  user.in_menu("Main Menu", "1");
  user.in_menu("Type", "2");  // Business
  user.wait_for_text(1, 52, "Rec# 2");
  EXPECT_EQ(user.text_at(4, 7, 11), " Bus. Name:");
  user.answer(2, kField, "Corner Bakery");
  user.answer(4, kField, "=");  // the key, copied into the business name
  user.wait_for_text(4, kField, "Corner Bakery");
  user.answer(6, kField, "2 Market Square", "F2");
  user.wait_for_text(1, 52, "Rec# 3");
  user.answer(2, kField, "", "Escape");

  user.in_menu("Main Menu", "1");
  user.in_menu("Type", "3");  // Notecards
  user.wait_for_text(1, 52, "Rec# 3");
  EXPECT_EQ(user.text_at(8, 7, 11), "  Comments:");
  user.answer(2, kField, "Printer codes");
  // F is a category, Z is not: a warning, and the codes stay as typed.
  user.answer(4, kField, "FZ");
  user.wait_for_text(kMessageRow, kMessageColumn, "Category not defined     ");
  user.answer(6, kField, "zz");
  user.wait_for_text(kMessageRow, kMessageColumn, std::string(25, ' '));
  user.answer(8, kField, "27 15", "F2");
  user.wait_for_text(1, 52, "Rec# 4");
  user.answer(2, kField, "", "F1");

  user.wait_for_text(4, 1, "Records: 3 ");
  user.quit();

  const std::string today = today_stamp();
  const std::string no_comments = std::string(4 * 29, ' ');
  const std::string never_changed = "99    ";
  EXPECT_EQ(user.file("DATA.ZD0"),
            padded("Ann Marie", 28) + padded("", 14) + "1234 Long Mountain Road East" +
                padded("", 56) + no_comments + today + never_changed +
                // the business record
                padded("Corner Bakery", 28) + padded("", 14) + padded("2 Market Square", 28) +
                padded("", 56) + no_comments + today + never_changed +
                // the notecard: seven text lines, the dates, and a tail that holds no data
                padded("27 15", 29) + padded("", 6 * 29) + today + never_changed +
                user.file("DATA.ZD0").substr(2 * 254 + 215));
  EXPECT_EQ(user.file("DATA.ZD0").size(), 3u * 254);
  EXPECT_EQ(user.file("INDEX.ZD0"), entry("p",
                                          "Lee\x04"
                                          "Ann") +
                                        entry("b", "Corner Bakery") +
                                        entry("nFZ", "Printer codes", "zz"));
  EXPECT_EQ(user.file("COUNT.ZD0"), "3\r\n");
}

TEST(AddInTmux, AFullNamesFileShowsItsNoticeInsteadOfAForm) {
  TempDir dir;
  std::vector<NameRecord> records(100);
  for (std::size_t n = 0; n < records.size(); ++n) {
    records[n].record_type = "b";
    records[n].key = "Shop " + std::to_string(n + 1);
  }
  install_names_file(dir.path(), records);
  Journey user(dir.path());
  // The notice that the names file is full, help page 68, comes before the opening page.
  constexpr int kFullNotice = 68, kOpeningPage = 72;
  user.wait_for_help_page(kFullNotice);
  user.press("Space");
  user.wait_for_help_page(kOpeningPage);
  user.start();
  for (const char* type : {"1", "3"}) {
    SCOPED_TRACE(type);
    user.in_menu("Main Menu", "1");
    user.in_menu("Type", type);
    user.wait_for_help_page(kFullNotice);
    EXPECT_EQ(user.text_at(2, 7, 13), "On-line HELP:");
    user.press("Space");
  }
  user.quit();
  EXPECT_EQ(user.file("COUNT.ZD0"), "100\r\n");
  EXPECT_EQ(user.file("DATA.ZD0").size(), 100u * 254);
}

}  // namespace
}  // namespace cardoro::testing
