// Add as a user meets it: one record of each type typed into its form, the form's warnings on
// the way, the names file written byte for byte, and the records found again after a restart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/e2e_files.hpp"
#include "support/harness.hpp"
#include "support/journey.hpp"

namespace cardoro::testing {
namespace {

constexpr int kField = 20;
// Warnings are compared over 25 columns, the length of "2 5/8 inch Label exceeded"; a shorter one
// is padded so that leftovers of a longer one show.
constexpr int kMessageRow = 25, kMessageColumn = 55;

// An index entry is 36 bytes without a line end: 9 for the type letter and category codes, 17 for
// the key and 10 for the re-sort text.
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
  // The warning holds nothing up: the next answer goes into the form, and DATA.ZD0 later has all
  // 28 characters.
  user.wait_for_text(kMessageRow, kMessageColumn, "2 5/8 inch Label exceeded");
  // F2 stores the record without the remaining fields being visited, and the next form opens at
  // once with the next number.
  user.answer(7, kField, "", "F2");
  user.wait_for_text(1, 52, "Rec# 2");
  user.answer(2, kField, "", "F1");  // the second form is left without a record

  user.in_menu("Main Menu", "1");
  user.in_menu("Type", "2");  // Business
  // The number is 2 again because the form left with F1 stored nothing and so used up no number.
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
  // The next answer clears the warning, so the message area has to go back to 25 blanks.
  user.wait_for_text(kMessageRow, kMessageColumn, std::string(25, ' '));
  user.answer(8, kField, "27 15", "F2");
  user.wait_for_text(1, 52, "Rec# 4");
  user.answer(2, kField, "", "F1");

  user.wait_for_text(4, 1, "Records: 3 ");
  user.quit();

  const std::string today = today_stamp();
  const std::string no_comments = std::string(4 * 29, ' ');
  const std::string never_changed = "99    ";
  // A personal or business record is 28 + 14 + 28 + 56 + 116 + 6 + 6 = 254 bytes. The notecard's
  // text and dates take 7 * 29 + 12 = 215; its last 39 bytes are taken from the file itself, so
  // they match whatever they hold. A file shorter than 723 bytes would make substr throw.
  EXPECT_EQ(user.file("DATA.ZD0"),
            padded("Ann Marie", 28) + padded("", 14) + "1234 Long Mountain Road East" +
                padded("", 56) + no_comments + today + never_changed +
                // the business record
                padded("Corner Bakery", 28) + padded("", 14) + padded("2 Market Square", 28) +
                padded("", 56) + no_comments + today + never_changed +
                // the notecard: seven text lines, the dates, and a tail that holds no data
                padded("27 15", 29) + padded("", 6 * 29) + today + never_changed +
                user.file("DATA.ZD0").substr(2 * 254 + 215));
  // The tail above matches at any length, so the size is checked on its own: 3 * 254 = 762 bytes.
  EXPECT_EQ(user.file("DATA.ZD0").size(), 3u * 254);
  // The personal key is the last name, the byte 4 and the first word of the first name. The
  // literal is split because the A of Ann is a hex digit and would join the \x04 escape. The
  // notecard keeps the undefined category Z.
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
  // A plain Journey, since the full notice comes before the opening page and the test has to step
  // past it by itself.
  Journey user(dir.path());
  // The notice that the names file is full, help page 68, comes before the opening page.
  constexpr int kFullNotice = 68, kOpeningPage = 72;
  user.wait_for_help_page(kFullNotice);
  user.press("Space");
  user.wait_for_help_page(kOpeningPage);
  user.start();
  // After each notice the Space must lead back to the main menu, or the next pass would wait for
  // it in vain.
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

// Screen rows count from 1 and rows() from 0. The pane is read at once, so callers first wait for
// text that shows the screen is ready.
std::string row_text(Journey& user, int row) {
  return user.tmux().rows()[row - 1];
}

TEST(RecordsInTmux, AddedRecordsAreThereAfterARestart) {
  JourneyFromMainMenu journey(install_new_names_file);
  Journey& user = journey.user();
  user.in_menu("Main Menu", "1");
  user.in_menu("Type", "1");  // Personal
  user.answer(2, kField, "Ann");
  user.answer(4, kField, "Lee");
  user.answer(6, kField, "12 Orchard Lane");
  user.answer(7, kField, "Millbrook, VT 05701");
  user.answer(8, kField, "");
  user.answer(10, kField, "(555) 014-2231");
  user.answer(12, kField, "F");
  user.answer(14, kField, "Aunt");
  user.answer(16, kField, "Likes lilacs", "F2");
  user.wait_for("Rec# 2");
  user.answer(2, kField, "Bob");
  user.answer(4, kField, "Moe", "F2");
  user.wait_for("Rec# 3");
  user.answer(2, kField, "", "F1");  // the third form is left without a record
  user.in_menu("Main Menu", "1");
  user.in_menu("Type", "2");  // Business
  user.answer(2, kField, "Corner Bakery");
  user.answer(4, kField, "=");  // the business name copies the key
  user.answer(6, kField, "2 Market Square", "F2");
  user.wait_for("Rec# 4");
  user.answer(2, kField, "", "Escape");
  user.wait_for_menu("Main Menu");
  EXPECT_NE(row_text(user, 4).find("Records: 3"), std::string::npos) << user.dump();
  user.quit();

  // A second program on the same directory: all it shows of the records must come from the files
  // the first one left.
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
    // rfind from position 0 matches only at the start of the row, so these texts are prefixes and
    // the rest of the row is free.
    for (const Shown& shown : inquiry.shown)
      EXPECT_EQ(row_text(again, shown.row).rfind(shown.text, 0), 0u)
          << "record " << inquiry.number << ", row " << shown.row << "\n"
          << again.dump();
    EXPECT_NE(row_text(again, 4).find(" Added: "), std::string::npos);
    EXPECT_NE(row_text(again, 4).find("Changed: no"), std::string::npos);
    again.press("x");
    again.wait_for("Which Rec#?");
  }
  // F1 returns to the main menu, where Escape then ends the program with status 0.
  again.answer(kPromptRow, kWhichRecField, "", "F1");
  again.in_menu("Main Menu", "Escape");
  again.wait_for("exit=0");
}

}  // namespace
}  // namespace cardoro::testing
