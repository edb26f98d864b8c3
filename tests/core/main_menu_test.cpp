/*
 * Runs the whole program from start_up on scripted keys and checks the screen, the state and the
 * printed bytes that the main menu and the menus behind it leave. The fixture writes a small names
 * file and types the key that passes the opening page, so a test types what follows and then calls
 * run(). A script that runs out ends the program with a Stop while it waits for a key, which keeps
 * that screen for the checks; a script that quits lets start_up return.
 */
#include <gtest/gtest.h>

#include "core/main_menu.hpp"
#include "core/start_up.hpp"
#include "store/category_file.hpp"
#include "store/count_file.hpp"
#include "store/data_record.hpp"
#include "store/index_file.hpp"
#include "store/setup_file.hpp"
#include "support/harness.hpp"

namespace cardoro {
namespace {

using testing::Harness;

// Five slots; slot 4 deleted.
struct MainMenuTest : ::testing::Test {
  Harness h;
  void SetUp() override {
    CategoryTable categories;
    categories.code(1) = "A";
    categories.description(1) = "Alpha";
    categories.code(2) = "B";
    categories.description(2) = "Beta";
    h.write_file("CATEGORY.ZD0", encode_category_file(categories));
    // The count takes in the deleted slot, so the "Records: 4" of the main menu is 5 slots less
    // the one marked d in the index.
    h.write_file("COUNT.ZD0", encode_count_file(5));
    h.write_file("SETUP.ZD0", encode_setup_file({7, 1, 0, 3, 1, 40, 4, 48}));
    std::string index;
    for (int n = 1; n <= 5; ++n)
      index += encode_index_entry(n == 4 ? IndexEntry{"d", "", ""}
                                         : IndexEntry{"b", "Key" + std::to_string(n), ""});
    h.write_file("INDEX.ZD0", index);
    std::string data;
    for (int n = 1; n <= 5; ++n) {
      NameRecord record;
      record.record_type = "b";
      record.name = "Business " + std::to_string(n);
      data += encode_data_record(record);
    }
    h.write_file("DATA.ZD0", data);
    h.type("x");  // past the opening page
  }
  // Runs the program until the key script ends; true when it ended by Quit.
  bool run() {
    try {
      start_up(h.state);
      return true;
    } catch (const Stop& stop) {
      // Any other Stop, such as one for a missing file, is recorded as a failure here, so a test
      // that expects false cannot pass on it.
      EXPECT_EQ(stop.message, testing::ScriptedTerminal::kOutOfKeys);
      return false;
    }
  }
};

TEST_F(MainMenuTest, RecordNumbersThatNameNoLiveRecordBeepAndAreAskedAgain) {
  h.type("42");  // Inquire, Record Number
  // Each refused answer costs one beep: 0 lies below the first record, 9 beyond the fifth, 4 is
  // deleted and ab is no number.
  h.type("0{Enter}9{Enter}4{Enter}ab{Enter}2.6{Enter}");
  EXPECT_FALSE(run());
  EXPECT_EQ(h.terminal.beeps(), 4);
  EXPECT_EQ(h.state.current_record, 3);  // 2.6 rounds to record 3
  EXPECT_EQ(h.state.record.name, "Business 3");
}

TEST_F(MainMenuTest, TheRecordNumberPromptHasAQuitKeyAndNoHelp) {
  h.type("42");
  EXPECT_FALSE(run());
  EXPECT_EQ(h.text(7, 2, 16), "Which Rec#? ____");
  EXPECT_EQ(h.text(10, 60, 7), " Quit  ");
  EXPECT_EQ(h.text(10, 72, 7), std::string(7, ' '));
  EXPECT_EQ(h.row(25).substr(0, 24), "Inquire, Record Number  ");
  EXPECT_EQ(h.state.legend.help_key_count, 0);
}

// The Esc tells where F1 led: in the main menu it ends the program, but in the Selection menu it
// would only go back one step, the keys would run out and run() would give false.
TEST_F(MainMenuTest, QuitAtTheRecordNumberPromptGoesBackToTheMainMenu) {
  h.type("42{F1}{Esc}");
  EXPECT_TRUE(run());
}

TEST_F(MainMenuTest, TheKeyPromptAndTheStatusLineOfThePicks) {
  h.type("21");  // Change, Last Name/Key
  EXPECT_FALSE(run());
  EXPECT_EQ(h.text(7, 2, 28), "Which Key? " + std::string(17, '_'));
  EXPECT_EQ(h.row(25).substr(0, 24), "Change, Last Name/Key   ");
  EXPECT_EQ(h.colors(25, 1), std::make_pair(0, 7));
}

TEST_F(MainMenuTest, TheSearchTextIsShownAsTheSearchItStarts) {
  h.type("21SM{Esc}");
  EXPECT_FALSE(run());
  EXPECT_EQ(h.state.search_text, "SM");
}

TEST_F(MainMenuTest, TheCategoryPromptShowsTheCategories) {
  h.type("33");  // Delete, Category
  EXPECT_FALSE(run());
  EXPECT_EQ(h.text(7, 2, 24), "Which Category? ________");
  EXPECT_EQ(h.text(7, 57, 17), "Categories:      ");
  EXPECT_EQ(h.text(8, 59, 10), "A    Alpha");
  EXPECT_EQ(h.text(9, 59, 9), "B    Beta");
}

TEST_F(MainMenuTest, QuitInTheTypeAndSelectionMenusGoesBackToTheMainMenu) {
  h.type("1q");      // Add, then Quit in the Type menu
  h.type("5{Esc}");  // Model, then Esc in the Selection menu
  h.type("Q");       // Quit in the main menu
  EXPECT_TRUE(run());
  EXPECT_EQ(h.terminal.beeps(), 0);
}

TEST_F(MainMenuTest, VIsAFirstLetterInTheTypeMenu) {
  h.type("1v");
  EXPECT_FALSE(run());
  EXPECT_EQ(h.terminal.beeps(), 1);
}

// A help file whose page n begins with "Page n", so that the page a key opens can be read off the
// screen.
std::string numbered_help_file() {
  std::string bytes;
  // A page is nine lines of 38 characters without line ends, 342 bytes in all, so page n starts at
  // byte (n - 1) * 342; page 26 starts at 8550.
  for (int page = 1; page <= 82; ++page) {
    std::string line = "Page " + std::to_string(page);
    line.resize(38, ' ');
    bytes += line + std::string(8 * 38, ' ');
  }
  return bytes;
}

TEST(MenuHelp, EachMenuOpensItsOwnHelpPagesOnItsFunctionKeys) {
  // The rows try the first and last working key of each menu and the key after it. Pages run on
  // from the menu's first: F9 in the main menu gives 26 + 9 - 1 = 34, and F10 is refused.
  const struct {
    const char* keys;
    const char* shown;  // at row 5 for a page, at row 4 for the refusal
  } cases[] = {
      {"{F1}", "Page 26"}, {"{F9}", "Page 34"},  {"{F10}", "Use another Function Key"},
      {"1{F1}", "Page 1"}, {"1{F3}", "Page 3"},  {"1{F4}", "Use another Function Key"},
      {"2{F1}", "Page 4"}, {"2{F8}", "Page 11"}, {"2{F9}", "Use another Function Key"},
  };
  for (const auto& c : cases) {
    Harness h;
    h.write_file("CATEGORY.ZD0", encode_category_file({}));
    h.write_file("COUNT.ZD0", encode_count_file(0));
    h.write_file("SETUP.ZD0", encode_setup_file({7, 1, 0, 3, 1, 40, 4, 48}));
    h.write_file("HELP.ZD1", numbered_help_file());
    h.type("x");  // past the opening page
    h.type(c.keys);
    try {
      start_up(h.state);
      ADD_FAILURE() << c.keys << ": the program ended";
    } catch (const Stop& stop) {
      EXPECT_EQ(stop.message, testing::ScriptedTerminal::kOutOfKeys);
    }
    const std::string shown = c.shown;
    const int row = shown.starts_with("Page") ? 5 : 4;
    // The blanks up to 24 keep "Page 11" from passing for "Page 1". The longest text, the refusal,
    // fills all 24; a longer one would wrap the unsigned subtraction.
    EXPECT_EQ(h.text(row, 7, 24), shown + std::string(24 - shown.size(), ' ')) << c.keys << "\n"
                                                                               << h.dump();
  }
}

TEST_F(MainMenuTest, TheMainMenuAsAUserSeesIt) {
  EXPECT_FALSE(run());
  EXPECT_EQ(h.text(7, 21, 9), "Main Menu");
  EXPECT_EQ(h.text(9, 12, 24), "Names/data   1 - Add    ");
  EXPECT_EQ(h.text(16, 12, 33), "General      7 - Revise Categorie");
  EXPECT_EQ(h.text(19, 24, 15), " V - Vary Setup");
  EXPECT_EQ(h.text(20, 24, 25), " Q - Quit (or ESCape key)");
  EXPECT_EQ(h.text(22, 1, 30), "        Enter desired value: _");
  EXPECT_EQ(h.text(4, 1, 12), "Records: 4  ");
  EXPECT_EQ(h.text(21, 60, 7), "  F9   ");
}

}  // namespace
}  // namespace cardoro

namespace cardoro {
namespace {

TEST_F(MainMenuTest, PrintByTypedRecordNumbersPrintsThemInTypingOrder) {
  h.type("61");                            // Print, 1 Up Labels
  h.type("2");                             // Record Number
  h.type("5{Enter}3{Enter}5{Enter}{F1}");  // 5, 3, 5, then Quit prints them
  h.type("3");                             // File Rec#
  h.type("x");                             // the printer check's key
  h.type("q");
  ASSERT_TRUE(run()) << h.dump();
  const std::string& paper = h.printer_sink.bytes;
  const auto first = paper.find("Business 5");
  const auto second = paper.find("Business 3");
  // Searching from first + 1 finds the second copy of record 5, so both sorting the numbers and
  // dropping the repeated one would fail the test.
  const auto third = paper.find("Business 5", first + 1);
  // These checks must end the test before the comparisons below, because npos is the largest value
  // and a missing third copy would satisfy second < third.
  ASSERT_NE(first, std::string::npos) << paper;
  ASSERT_NE(second, std::string::npos) << paper;
  ASSERT_NE(third, std::string::npos) << paper;
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);
}

TEST_F(MainMenuTest, QuitInTheFormatMenuSkipsTheSelectionMenu) {
  h.type("6q");  // Print, then Quit in the Format menu
  h.type("q");   // the main menu again
  EXPECT_TRUE(run());
  EXPECT_EQ(h.terminal.beeps(), 0);
  EXPECT_TRUE(h.printer_sink.bytes.empty());
  EXPECT_EQ(h.printer_sink.opens, 0);
}

}  // namespace
}  // namespace cardoro
