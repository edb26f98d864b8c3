// Change, Model, Inquire and Delete as a user meets them: records found by key, by category, by
// each kind and by number, the lettered list, the record screens, and the names file afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/e2e_files.hpp"
#include "support/harness.hpp"
#include "support/journey.hpp"
#include "support/sample_names.hpp"

namespace cardoro::testing {
namespace {

// Column where the input fields of the record form begin, whatever their row: name on 2, phone on
// 10, categories on 12.
constexpr int kField = 20;
// Columns 1 to 54; column 55 is the legend's rule and must stay out of the comparison.
constexpr int kListWidth = 54;

// The list's lines, left of the legend.
std::string list_row(const Journey& user, int row) {
  return user.text_at(row, 1, kListWidth);
}

// Counts the columns a text takes on the screen by skipping UTF-8 continuation bytes, those of the
// form 10xxxxxx. "Lee♦Ann" is 9 bytes but 7 glyphs, since ♦ takes three bytes; padding by size()
// would put what follows two columns too far left.
int glyph_count(const std::string& utf8) {
  int glyphs = 0;
  for (unsigned char ch : utf8) glyphs += (ch & 0xC0) != 0x80;
  return glyphs;
}

// A line of the lettered list, up to the legend's rule in column 55: letter at column 7, key at
// 10, the record number ending in column 31, the type letter at 35 and the categories at 40.
std::string list_line(char letter, const std::string& key, int record, char type,
                      const std::string& categories) {
  // Six blanks, the letter and two blanks fill columns 1 to 9, so the key starts at 10.
  std::string line = std::string(6, ' ') + letter + "  " + key;
  const std::string number = std::to_string(record);
  // Right-aligns the number. For "Lee♦Ann" and record 1 that is 31 - 9 - 7 - 1 = 14 blanks. Key
  // and number together must fit in 22 columns: the sum is unsigned and would wrap round instead
  // of going negative.
  line += std::string(31 - 9 - glyph_count(key) - number.size(), ' ') + number;
  line += "   " + std::string(1, type) + "    " + categories;
  // Filling up to the full width makes a comparison also demand that nothing stands after the
  // categories.
  return line + std::string(kListWidth - glyph_count(line), ' ');
}

// An index entry of 9 + 17 + 10 = 36 bytes. The type letter and the categories share the first
// field, so "pF" is a personal record in category F.
std::string entry(const std::string& type_and_categories, const std::string& key,
                  const std::string& resort = "") {
  return padded(type_and_categories, 9) + padded(key, 17) + padded(resort, 10);
}

// Record numbers count from 1: slot 5 of DATA.ZD0 starts at byte 4 * 254 = 1016. substr throws
// when the file ends before the slot starts, and returns a shorter text when it ends inside it.
std::string slot(const std::string& file, int n, std::size_t length) {
  return file.substr((n - 1) * length, length);
}

// One search and what it must show. The status is compared over its own length, so text after it
// goes unnoticed.
struct Kind {
  std::string pick;   // in the Selection menu
  std::string typed;  // the key or the categories searched for
  std::string status;
  std::vector<std::string> list;  // empty: a single record, opened without a list
  int record_row = 20;            // where "(Push any key to continue)" stands after it
  // Where there is a list, this is the record of its second line, because the test chooses b.
  std::string header;             // row 3 of the record shown
};

TEST(InquireInTmux, EachSearchFindsItsRecords) {
  // The lists run by key, not by record number: Compressed (3) comes before Corner Bakery (2).
  // Category F also finds the record filed under FR, and All Names leaves out the notecard, which
  // Every Record includes.
  const Kind kinds[] = {
      {"1",
       "Lee",
       "Inquire, Last Name/Key =Lee, 1 Recs",
       {},
       20,
       "Record: # 1          Type: Personal"},
      {"3",
       "F",
       "Inquire, Category=F, 2 Recs",
       {list_line('a', "Lee♦Ann", 1, 'P', "F"), list_line('b', "Moe♦Bob", 4, 'P', "FR")},
       20,
       "Record: # 4          Type: Personal"},
      {"4",
       "",
       "Inquire, Personal Names, 2 Recs",
       {list_line('a', "Lee♦Ann", 1, 'P', "F"), list_line('b', "Moe♦Bob", 4, 'P', "FR")},
       20,
       "Record: # 4          Type: Personal"},
      {"5", "", "Inquire, Business Names, 1 Recs", {}, 20, "Record: # 2          Type: Business"},
      {"6",
       "",
       "Inquire, All Names, 3 Recs",
       {list_line('a', "Corner Bakery", 2, 'B', "W"), list_line('b', "Lee♦Ann", 1, 'P', "F"),
        list_line('c', "Moe♦Bob", 4, 'P', "FR")},
       20,
       "Record: # 1          Type: Personal"},
      {"7", "", "Inquire, Notecards, 1 Recs", {}, 17, "Record: # 3          Type: Notecard"},
      {"8",
       "",
       "Inquire, Every Record, 4 Recs",
       {list_line('a', "Compressed", 3, 'N', ""), list_line('b', "Corner Bakery", 2, 'B', "W"),
        list_line('c', "Lee♦Ann", 1, 'P', "F"), list_line('d', "Moe♦Bob", 4, 'P', "FR")},
       20,
       "Record: # 2          Type: Business"},
  };
  JourneyFromMainMenu journey(install_sample_names_file);
  Journey& user = journey.user();
  // The searches share one session, so each must lead back to the main menu before the next can
  // start.
  for (const Kind& kind : kinds) {
    SCOPED_TRACE("Selection pick " + kind.pick);
    user.in_menu("Main Menu", "4");
    user.in_menu("Selection", kind.pick);
    // Picks 4 to 8 ask nothing further; only a key or a category has to be typed. Pick 2, by
    // number, has a test of its own.
    if (kind.pick == "1") user.answer(kPromptRow, kWhichKeyField, kind.typed);
    if (kind.pick == "3") user.answer(kPromptRow, kWhichCategoryField, kind.typed);
    if (!kind.list.empty()) {
      user.wait_for_text(23, 44, "Select Items with ↓↑ or SEL letter");
      EXPECT_EQ(user.text_at(1, 6, 44), "SEL    Name/Key       Rec#  Type  Categories");
      for (std::size_t i = 0; i < kind.list.size(); ++i)
        EXPECT_EQ(list_row(user, 3 + static_cast<int>(i)), kind.list[i]) << "line " << i + 1;
      // The line after the last match must be blank, or the search found too much.
      EXPECT_EQ(list_row(user, 3 + static_cast<int>(kind.list.size())),
                std::string(kListWidth, ' '));
      EXPECT_EQ(user.text_at(25, 1, static_cast<int>(kind.status.size())), kind.status);
      // Chooses the second line, so an expected list needs at least two. The highlight must then
      // have moved off the first line, which is checked when the list returns.
      user.press("b");
    }
    user.wait_for_text(3, 7, kind.header);
    // Without a list the status line can be checked only once the record itself is up.
    if (kind.list.empty()) {
      EXPECT_EQ(user.text_at(25, 1, static_cast<int>(kind.status.size())), kind.status);
    }
    user.push_any_key(kind.record_row);
    if (!kind.list.empty()) {
      // The list again, the chosen line still highlighted; Esc leaves it.
      user.wait_for_text(23, 44, "Select Items with");
      // Row 4 is line b and row 3 line a; column 10 is the first letter of the key.
      EXPECT_TRUE(is_black_on_white(user.screen(), 4, 10)) << user.dump();
      EXPECT_FALSE(is_black_on_white(user.screen(), 3, 10)) << user.dump();
      user.press("Escape");
    }
  }
  user.quit();
}

TEST(InquireInTmux, ASearchWithoutAMatchSaysSoAndLeadsBack) {
  JourneyFromMainMenu journey(install_sample_names_file);
  Journey& user = journey.user();
  user.in_menu("Main Menu", "4");
  user.in_menu("Selection", "1");
  user.answer(kPromptRow, kWhichKeyField, "lee");  // small letters: Lee is not found
  user.wait_for_text(8, 7, "(Push any key to continue)");
  EXPECT_EQ(user.text_at(2, 7, 15), "Key Search: lee");
  EXPECT_EQ(user.text_at(4, 7, 9), "Searching");
  EXPECT_EQ(user.text_at(6, 7, 15), "Match not found");
  // Only the first pair names its type; the compiler takes the element type from it and converts
  // the bare braces that follow.
  for (const auto& [row, column] : {std::pair{2, 7}, {4, 7}, {6, 7}, {8, 7}})
    EXPECT_TRUE(is_black_on_white(user.screen(), row, column)) << row;
  // The title has 22 characters; the six blanks after it show that neither the key nor a count of
  // matches was added.
  EXPECT_EQ(user.text_at(25, 1, 28), "Inquire, Last Name/Key      ");
  user.press("Space");
  user.wait_for_menu("Main Menu");
  user.quit();
}

TEST(InquireInTmux, TheRecordScreensShowEveryField) {
  JourneyFromMainMenu journey(install_sample_names_file);
  Journey& user = journey.user();
  user.in_menu("Main Menu", "4");
  user.in_menu("Selection", "2");  // Record Number
  // The number prompt returns after each record, so one visit to the Selection menu serves all
  // three.
  const struct {
    std::string number;
    std::vector<std::pair<int, std::string>> rows;  // from column 1
    int key_wait_row;
  } records[] = {
      {"1",
       {{3, "      Record: # 1          Type: Personal   "},
        {4, "       Added: 12-31-89  Changed: no         "},
        {5, "      Cat(s): F         Re-sort: 2           "},
        {6, "         Key: Lee                           "},
        {8, "      Ann Lee"},
        {9, "      12 Orchard Lane"},
        {10, "      Millbrook, VT 05701"},
        {13, "      (555) 014-2231"},
        {15, "      Likes lilacs"}},
       20},
      {"2",
       {{3, "      Record: # 2          Type: Business"},
        {6, "         Key: Corner Bakery"},
        {8, "      Corner Bakery Ltd"},
        {9, "      2 Market Square"},
        {13, "      555-0199"}},
       20},
      {"3",
       {{3, "      Record: # 3          Type: Notecard"},
        {5, "      Cat(s):           Re-sort: "},
        {6, "         Key: Compressed"},
        {8, "       "},
        {9, "      27 15"},
        {10, "      1000 0 x 18"},
        {11, "      " + std::string(27, ' ') + "65"}},
       17},
  };
  for (const auto& record : records) {
    SCOPED_TRACE("record " + record.number);
    user.answer(kPromptRow, kWhichRecField, record.number);
    user.wait_for_text(record.key_wait_row, 7, "(Push any key to continue)");
    // The width is counted in columns, not bytes. Blanks at the end of an expected text are
    // compared too, so they prove that part of the row empty.
    for (const auto& [row, text] : record.rows)
      EXPECT_EQ(user.text_at(row, 1, glyph_count(text)), text) << "row " << row;
    // The header is black on white, the record below it in the normal colours.
    EXPECT_TRUE(is_black_on_white(user.screen(), 6, 43));
    // Row 9 has text from column 7 in each of the three records, so the colours are read from a
    // real letter.
    EXPECT_FALSE(is_black_on_white(user.screen(), 9, 7));
    user.press("Space");
    // The next number may be typed only when the question is back.
    user.wait_for_text(kPromptRow, 2, "Which Rec#? ");
  }
  user.answer(kPromptRow, kWhichRecField, "", "F1");
  user.quit();
}

TEST(ChangeInTmux, AKeySearchOfOneMatchOpensTheFormAndUpdateSavesIt) {
  JourneyFromMainMenu journey(install_sample_names_file);
  Journey& user = journey.user();
  user.in_menu("Main Menu", "2");
  user.in_menu("Selection", "1");
  user.answer(kPromptRow, kWhichKeyField, "Lee");
  user.wait_for_text(1, 52, "Rec# 1");
  EXPECT_EQ(user.text_at(25, 1, 34), "Change, Last Name/Key =Lee, 1 Recs");
  EXPECT_EQ(user.text_at(2, kField, 28), padded("Ann", 28, '_'));
  EXPECT_EQ(user.text_at(10, kField, 14), "(555) 014-2231");
  // The first name edited in place: Ann becomes Anne. Down keeps the whole field.
  user.wait_for_cursor_at(2, kField);
  // IC opens a gap at the cursor and DC closes it again, leaving Ann. Three steps right, "ie"
  // makes Annie; two steps left put the cursor on the i, and DC removes it: Anne.
  for (const char* key : {"IC", "DC", "Right", "Right", "Right", "i", "e", "Left", "Left", "DC"})
    user.press(key);
  // The underscore after the name proves that no letter was left behind.
  user.wait_for_text(2, kField, "Anne_");
  user.press("Down");
  // Down leaves a field as it was; the phone is typed over.
  for (int row : {4, 6, 7, 8}) user.answer(row, kField, "", "Down");
  user.answer(10, kField, "(555) 014-9999");
  user.answer(12, kField, "", "F2");
  // One match: after the change the main menu comes back.
  user.wait_for_text(Journey::kMenuTitleRow, Journey::kMenuTitleColumn, "Main Menu");
  user.quit();

  // Read after quitting. The record adds up to 254 bytes and ends in two six-character dates: the
  // added date stays 123189, the changed date becomes today's. In the index entry below, the
  // literal is split after \x04 because the A of Anne would otherwise be read as another hex
  // digit.
  const std::string data = user.file("DATA.ZD0");
  EXPECT_EQ(slot(data, 1, 254),
            padded("Anne", 28) + "(555) 014-9999" + padded("12 Orchard Lane", 28) +
                padded("Millbrook, VT 05701", 28) + padded("", 28) + padded("Likes lilacs", 29) +
                padded("", 3 * 29) + "123189" + today_stamp());
  // The personal key is built anew from the changed first name.
  EXPECT_EQ(slot(user.file("INDEX.ZD0"), 1, 36), entry("pF",
                                                       "Lee\x04"
                                                       "Anne",
                                                       "2"));
  // A change rewrites its own slot, so the count stays at 4.
  EXPECT_EQ(user.file("COUNT.ZD0"), "4\r\n");
}

TEST(ModelInTmux, ACategorySearchCopiesTheRecordIntoANewSlot) {
  JourneyFromMainMenu journey(install_sample_names_file);
  Journey& user = journey.user();
  user.in_menu("Main Menu", "5");
  user.in_menu("Selection", "3");
  // The categories stand at the right of the question.
  user.wait_for_cursor_at(kPromptRow, kWhichCategoryField);
  EXPECT_EQ(user.text_at(7, 57, 11), "Categories:");
  EXPECT_EQ(user.text_at(8, 59, 11), "F    Family");
  user.answer(kPromptRow, kWhichCategoryField, "W");
  // W matches record 2 alone, so the form opens without a list. It already bears number 5, one
  // past the four stored records.
  user.wait_for_text(1, 52, "Rec# 5");
  EXPECT_EQ(user.text_at(2, kField, 17), "Corner Bakery____");
  EXPECT_EQ(user.text_at(12, kField, 8), "W_______");
  EXPECT_EQ(user.text_at(14, kField, 10), "1_________");
  // Typed over the key; Enter drops what is right of the cursor.
  user.answer(2, kField, "Corner Cafe");
  // An equals sign in the name field stands for the key just typed; the wait below sees it
  // replaced by Corner Cafe.
  user.answer(4, kField, "=");
  user.wait_for_text(4, kField, "Corner Cafe");
  // F2 saves from here without a visit to the later fields, so address, phone, categories and
  // re-sort keep the copied values.
  user.answer(6, kField, "", "F2");
  user.wait_for_text(Journey::kMenuTitleRow, Journey::kMenuTitleColumn, "Main Menu");
  user.wait_for_text(4, 1, "Records: 5 ");
  user.quit();

  const std::string data = user.file("DATA.ZD0");
  // Stops the test unless there are exactly five slots, as the comparison below needs the fifth.
  ASSERT_EQ(data.size(), 5u * 254);
  // The copy does not inherit the dates of its model: today goes into the added date, and the last
  // six bytes are "99" and blanks.
  EXPECT_EQ(slot(data, 5, 254), padded("Corner Cafe", 28) + padded("555-0199", 14) +
                                    padded("2 Market Square", 28) + padded("", 56) +
                                    padded("", 4 * 29) + today_stamp() + "99    ");
  const std::string index = user.file("INDEX.ZD0");
  EXPECT_EQ(slot(index, 5, 36), entry("bW", "Corner Cafe", "1"));
  // The model itself keeps its entry.
  EXPECT_EQ(slot(index, 2, 36), entry("bW", "Corner Bakery", "1"));
  EXPECT_EQ(user.file("COUNT.ZD0"), "5\r\n");
}

TEST(DeleteInTmux, FromTheListOfAKeySearchTheLineStaysMarkedDeleted) {
  JourneyFromMainMenu journey(install_sample_names_file);
  Journey& user = journey.user();
  // Kept to show at the end that deleting leaves the data file untouched; only the index entry
  // changes.
  const std::string data_before = user.file("DATA.ZD0");
  user.in_menu("Main Menu", "3");
  user.in_menu("Selection", "1");
  user.answer(kPromptRow, kWhichKeyField, "*o");  // every key with an o in it
  user.wait_for_text(23, 44, "Select Items with");
  EXPECT_EQ(list_row(user, 3), list_line('a', "Compressed", 3, 'N', ""));
  EXPECT_EQ(list_row(user, 4), list_line('b', "Corner Bakery", 2, 'B', "W"));
  EXPECT_EQ(list_row(user, 5), list_line('c', "Moe♦Bob", 4, 'P', "FR"));
  EXPECT_EQ(user.text_at(25, 1, 33), "Delete, Last Name/Key =*o, 3 Recs");

  user.press("b");
  user.wait_for_text(20, 7, "Delete this one (Y/N)?");
  EXPECT_EQ(user.text_at(8, 7, 17), "Corner Bakery Ltd");
  EXPECT_TRUE(is_black_on_white(user.screen(), 20, 7));
  // The empty last argument sends no Enter: the letter alone answers the question.
  user.answer(20, 30, "y", "");

  // The list as it was, the deleted line without its key and of type D.
  user.wait_for_text(4, 1, list_line('b', "", 2, 'D', ""));
  EXPECT_EQ(list_row(user, 3), list_line('a', "Compressed", 3, 'N', ""));
  user.press("b");  // a deleted record cannot be chosen
  // If b had been accepted, record 2 would ask its question on row 20; the notecard's stands on
  // row 17, where the next wait looks.
  user.press("a");
  user.wait_for_text(17, 7, "Delete this one (Y/N)?");
  user.answer(17, 30, "n", "");
  user.wait_for_text(23, 44, "Select Items with");
  user.press("Escape");
  // The deleted record no longer counts: 4 - 1 = 3.
  user.wait_for_text(4, 1, "Records: 3 ");
  user.quit();

  // Key and categories are blanked and the type becomes d, but the re-sort value 1 stays in the
  // entry.
  EXPECT_EQ(slot(user.file("INDEX.ZD0"), 2, 36), entry("d", "", "1"));
  EXPECT_EQ(slot(user.file("INDEX.ZD0"), 3, 36), entry("n", "Compressed"));
  EXPECT_EQ(user.file("DATA.ZD0"), data_before);
}

TEST(DeleteInTmux, ByNumberWrongNumbersAreAskedAgainAndNoKeepsTheRecord) {
  JourneyFromMainMenu journey(install_sample_names_file);
  Journey& user = journey.user();
  const std::string index_before = user.file("INDEX.ZD0");
  user.in_menu("Main Menu", "3");
  user.in_menu("Selection", "2");
  user.wait_for_text(kPromptRow, 2, "Which Rec#? ");
  // Below the first record, above the last of four, and no number at all; each time the field must
  // come back empty.
  for (const char* wrong : {"0", "9", "x"}) {
    SCOPED_TRACE(wrong);
    user.answer_refused(kPromptRow, kWhichRecField, wrong, "____");
  }
  user.answer(kPromptRow, kWhichRecField, "2.6");  // rounded: record 3
  user.wait_for_text(17, 7, "Delete this one (Y/N)?");
  EXPECT_EQ(user.text_at(3, 7, 11), "Record: # 3");
  user.answer(17, 30, "n", "");
  user.wait_for_text(kPromptRow, 2, "Which Rec#? ");
  user.answer(kPromptRow, kWhichRecField, "", "F1");
  user.quit();
  // Neither the refused numbers nor the answer n may change a byte of the index.
  EXPECT_EQ(user.file("INDEX.ZD0"), index_before);
}

}  // namespace
}  // namespace cardoro::testing
