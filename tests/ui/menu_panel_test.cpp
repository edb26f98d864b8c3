/*
 * Runs menus against a scripted keyboard and checks the pick, the beeps and the drawn screen. A
 * test puts a description into the shared state, queues keys and calls run_menu, which leaves its
 * result in menu_pick and empties the description, so each run needs a new one. Picks 1 to 9 are
 * items, 10 is Quit and 11 is Vary Setup. A script that runs out while a key is awaited ends in a
 * Stop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/harness.hpp"
#include "ui/menu_panel.hpp"
#include "ui/prompts.hpp"

namespace cardoro {
namespace {

using testing::Harness;

using Row = MenuRow;

struct MenuTest : ::testing::Test {
  Harness h;
  // Tests with a table call this again before each case. It sets only these three fields; the
  // status text, the legend and the rest keep what the last run left.
  void SetUp() override {
    h.state.SetupSettings.foreground_color = 7;
    h.state.SetupSettings.background_color = 1;
    h.state.current_operation = 2;  // not the main menu
  }
  void describe(const std::string& title, const std::vector<Row>& rows, int help_page = 4,
                int help_keys = 0) {
    set_menu(h.state, {title, rows, help_page, help_keys, 5, 11});
  }
  // The keys are queued first, because run_menu does not return until one of them makes a pick.
  int pick(const std::string& keys) {
    h.type(keys);
    run_menu(h.state);
    return h.state.menu.menu_pick;
  }
};

// A row with two empty strings takes a screen line but no number: Personal Names is the fifth row
// and still item 4, and the last item is number 8.
const std::vector<Row> kSelection = {
    {"", "Last Name/Key (or portion)"},
    {"", "Record Number"},
    {"", "Category"},
    {"", ""},
    {"", "Personal Names"},
    {"", "Business Names"},
    {"", "All Names"},
    {"", ""},
    {"", "Notecards"},
    {"", "Every Record"},
};

TEST_F(MenuTest, AnswersAndWhatTheyPick) {
  // Enter and the blank pick the highlighted item, at first number 1. In "0{Up}9x2" four keys beep
  // before the 2: there is no item 0 or 9, Up is already at the top and no item begins with x. In
  // the last case seven Downs reach item 8 and the eighth beeps.
  const struct {
    std::string keys;
    int pick;
    int beeps;
  } cases[] = {
      {"3", 3, 0},
      {"{Enter}", 1, 0},
      {" ", 1, 0},
      {"c", 3, 0},
      {"C", 3, 0},
      {"p", 4, 0},
      {"q", 10, 0},
      {"Q", 10, 0},
      {"{Esc}", 10, 0},
      {"v8", 8, 1},
      {"0{Up}9x2", 2, 4},
      {"{Down*2}{Enter}", 3, 0},
      {"{Down*7}{Down}{Enter}", 8, 1},
  };
  for (const auto& c : cases) {
    SetUp();
    describe("Selection", kSelection);
    const int before = h.terminal.beeps();
    EXPECT_EQ(pick(c.keys), c.pick) << c.keys;
    EXPECT_EQ(h.terminal.beeps() - before, c.beeps) << c.keys;
  }
}

TEST_F(MenuTest, OfTwoItemsWithTheSameFirstLetterTheLowerNumberIsPicked) {
  describe("Test", {{"", "Alpha"}, {"", "Beta"}, {"", "Bravo"}});
  EXPECT_EQ(pick("b"), 2);
  EXPECT_EQ(h.state.status_text, "Beta");
}

TEST_F(MenuTest, QuitPicksEvenWhenAnItemBeginsWithQ) {
  describe("Test", {{"", "Quarterly"}, {"", "Annual"}});
  // Quit is taken before first letters are compared, so Quarterly can be picked only by its number
  // or the highlight.
  EXPECT_EQ(pick("q"), 10);
}

TEST_F(MenuTest, VIsVarySetupOnlyInTheMainMenu) {
  // Operation 0 is the main menu, where V picks 11 and gets a line of its own below the items. In
  // other menus the letter is free for an item such as Various.
  h.state.current_operation = 0;
  describe("Main Menu", {{"Names/data", "Add"}, {"", "Change"}});
  EXPECT_EQ(pick("v"), 11);
  EXPECT_EQ(h.text(11, 16, 15), " V - Vary Setup");
  h.state.current_operation = 2;
  describe("Type", {{"", "Personal"}, {"", "Various"}});
  EXPECT_EQ(pick("v"), 2);
}

TEST_F(MenuTest, PickingAnItemExtendsTheStatusLineWithItsFirst14Characters) {
  h.state.status_text = "Print";
  describe("Selection", kSelection);
  pick("1");
  // "Last Name/Key " is exactly 14 characters, its trailing blank included. The comma is put in
  // only when the status line already holds text, as the second half shows.
  EXPECT_EQ(h.state.status_text, "Print, Last Name/Key ");
  h.state.status_text.clear();
  describe("Selection", kSelection);
  pick("2");
  EXPECT_EQ(h.state.status_text, "Record Number");
}

TEST_F(MenuTest, TheMenuAsDrawn) {
  describe("Selection", kSelection, 4, 8);
  // The highlight is set by hand, so the variant that keeps it is called.
  h.state.menu.menu_highlight = 2;
  h.type("{Esc}");
  run_menu_keeping_highlight(h.state);
  EXPECT_EQ(h.text(7, 21, 9), "Selection");
  EXPECT_EQ(h.text(9, 16, 33), " 1 - Last Name/Key (or portion)  ");
  EXPECT_EQ(h.text(10, 16, 18), " 2 - Record Number");
  // The label " 2 - " fills columns 16 to 20, so the item's text and its highlight begin at 21.
  EXPECT_EQ(h.colors(10, 20), std::make_pair(7, 1));  // the number is in the normal colours
  EXPECT_EQ(h.colors(10, 21), std::make_pair(0, 7));  // the highlighted text
  EXPECT_EQ(h.text(13, 16, 17), " 4 - Personal Nam");
  EXPECT_EQ(h.text(19, 16, 26), " Q - Quit (or ESCape key) ");
  EXPECT_EQ(h.text(21, 1, 30), "        Enter desired value: _");
  // The title panel around it.
  EXPECT_EQ(h.text(2, 1, 14), "Cardoro (1.44)");
  EXPECT_EQ(h.text(2, 70, 10), "12-31-1989");
  EXPECT_EQ(h.text(4, 1, 12), "Records: 0  ");
  EXPECT_EQ(h.text(4, 72, 8), "09:05:00");
  EXPECT_EQ(h.text(5, 54, 3), "─┬─");
  EXPECT_EQ(h.text(24, 54, 3), "─┴─");
  EXPECT_EQ(h.text(7, 55, 20), "│         Functions ");
  EXPECT_EQ(h.text(9, 55, 25), "│      F1          F2    ");
  EXPECT_EQ(h.text(10, 60, 19), " Help        Help  ");
  EXPECT_EQ(h.text(18, 72, 7), "  F8   ");
  EXPECT_EQ(h.text(21, 60, 7), std::string(7, ' '));  // F9 is above the legend count
  EXPECT_EQ(h.text(25, 1, 48), "Select Items with ↓↑, or 1st Letter, or Number  ");
  EXPECT_EQ(h.colors(25, 1), std::make_pair(0, 7));
  // Quitting adds nothing to the status line, unlike picking an item.
  EXPECT_TRUE(h.state.status_text.empty());
}

TEST_F(MenuTest, AskMenuOffersHelpOnBothKeysWhateverAnEarlierScreenLeftThere) {
  h.state.legend.left_key_label = " Quit  ";
  h.state.legend.right_key_label = " More  ";
  h.type("{Enter}");
  // The last argument is the item highlighted at the start, which is why a bare Enter returns 3.
  EXPECT_EQ(ask_menu(h.state, {"Selection", kSelection, 4, 2, 5, 11}, 3), 3);
  EXPECT_EQ(h.state.menu.menu_pick, 3);
  EXPECT_EQ(h.text(10, 60, 19), " Help        Help  ");
  EXPECT_EQ(h.state.legend.left_key_label, " Help  ");
  EXPECT_EQ(h.state.legend.right_key_label, " Help  ");
  EXPECT_EQ(h.state.legend.help_key_count, 0);
}

TEST_F(MenuTest, ALegendOfOtherKeysIsDrawnButOpensNoHelpAfterwards) {
  h.state.legend.right_key_label = " More  ";
  h.screen().move_cursor(1, 1);
  // The legend is placed relative to the cursor: from row 1 the key names land on row 4 and their
  // labels on row 5.
  draw_key_legend(h.state, {2, " Quit  ", " Update"});
  EXPECT_EQ(h.text(4, 55, 25), "│      F1          F2    ");
  EXPECT_EQ(h.text(5, 60, 19), " Quit        Update");
  EXPECT_EQ(h.state.legend.help_key_count, 0);
  EXPECT_EQ(h.state.legend.left_key_label, " Quit  ");
  EXPECT_EQ(h.state.legend.right_key_label, " Update");

  // A legend of F1 alone leaves F2's label as it stands.
  h.state.legend.right_key_label = " More  ";
  show_prompt_screen(h.state, {1, " Quit  "});
  EXPECT_EQ(h.text(9, 55, 25), "│      F1                ");
  EXPECT_EQ(h.text(10, 60, 19), " Quit              ");
  EXPECT_EQ(h.state.legend.help_key_count, 0);
  EXPECT_EQ(h.state.legend.right_key_label, " More  ");
  EXPECT_EQ(h.screen().cursor_row(), 7);
  EXPECT_EQ(h.screen().cursor_column(), 2);
}

TEST_F(MenuTest, AfterEveryCallTheDescriptionIsEmptied) {
  describe("Selection", kSelection, 4, 8);
  pick("1");
  for (int slot = 1; slot <= 14; ++slot) {
    EXPECT_TRUE(h.state.menu.menu_heading[slot].empty());
    EXPECT_TRUE(h.state.menu.menu_item[slot].empty());
  }
  EXPECT_EQ(h.state.legend.help_key_count, 0);
  // The help page and the item column are not part of what is emptied; they keep their values
  // after the run.
  EXPECT_EQ(h.state.legend.help_page, 4);
  EXPECT_EQ(h.state.menu.menu_item_column, 16);
}

TEST_F(MenuTest, FunctionKeysShowHelpAndTheMenuComesBackWithTheSameHighlight) {
  describe("Test", {{"", "One"}, {"", "Two"}}, 26, 1);
  h.type("{Down}{F1}");
  h.type("x");  // the key that ends the help page
  // Only F1 has help here, so F2 brings the refusal page. Both pages wait for a key, and each x is
  // used up there and never reaches the menu.
  h.type("{F2}");
  h.type("x");
  h.type("{Enter}");
  run_menu(h.state);
  EXPECT_EQ(h.state.menu.menu_pick, 2);
}

TEST_F(MenuTest, TheRefusalPageForAKeyWithoutHelp) {
  describe("Test", {{"", "One"}}, 26, 1);
  h.type("{F2}");
  EXPECT_THROW(run_menu(h.state), Stop);  // the script ends at the refusal's key wait
  EXPECT_EQ(h.text(2, 7, 13), "On-line HELP:");
  EXPECT_EQ(h.text(4, 7, 24), "Use another Function Key");
  EXPECT_EQ(h.text(7, 7, 26), "(Push any key to continue)");
}

TEST_F(MenuTest, TheLongestListsPutThePromptOnRows22And23) {
  // Nine items and three blank rows: the last row in slot 13.
  std::vector<Row> rows(9, Row{"", "Item"});
  rows.insert(rows.begin() + 3, 3, Row{});
  describe("Long", rows);
  h.type("{Esc}");
  run_menu(h.state);
  EXPECT_EQ(h.text(23, 7, 23), "  Enter desired value: ");
  // A list whose last row, in slot 13, is a blank row: the blank row keeps its row too.
  std::vector<Row> ending_blank(6, Row{"", "Item"});
  // Inserting from the back keeps the positions of the earlier items valid. The result is 12 rows,
  // an item and a blank in turn, ending with a blank.
  for (int n = 6; n > 0; --n) ending_blank.insert(ending_blank.begin() + n, Row{});
  describe("Blank", ending_blank);
  h.type("{Esc}");
  run_menu(h.state);
  EXPECT_EQ(h.text(20, 1, 54), std::string(54, ' '));
  EXPECT_EQ(h.text(21, 16, 25), " Q - Quit (or ESCape key)");
  EXPECT_EQ(h.text(23, 7, 23), "  Enter desired value: ");
  // The main menu's ten rows end at slot 11; with its Vary Setup line the prompt is on row 22.
  h.state.current_operation = 0;
  rows.pop_back();
  rows.pop_back();
  describe("Main", rows);
  h.type("{Esc}");
  run_menu(h.state);
  // Item rows begin on screen row 9, so ten of them end on 18. Vary Setup then takes row 19 and
  // Quit row 20, and the prompt stands two below, on 22.
  EXPECT_EQ(h.text(22, 7, 23), "  Enter desired value: ");
  EXPECT_EQ(h.text(19, 16, 15), " V - Vary Setup");
  // Slot 12 is the last a main menu row may use: the prompt is then on row 23.
  rows.push_back(Row{"", "Item"});
  describe("Main", rows);
  h.type("{Esc}");
  run_menu(h.state);
  EXPECT_EQ(h.text(23, 7, 23), "  Enter desired value: ");
  // A row more than fits, or a tenth item, is a mistake in the program's tables, not a wrap.
  rows.push_back(Row{"", "Item"});
  describe("Main", rows);
  // The list now has 12 rows. An ordinary menu had room for that many above, but here the Vary
  // Setup line takes one of them.
  EXPECT_THROW(run_menu(h.state), std::logic_error);
  h.state.current_operation = 2;
  // Ten rows would fit on the screen; it is the tenth item that is refused, as items are numbered
  // 1 to 9.
  describe("Ten", std::vector<Row>(10, Row{"", "Item"}));
  EXPECT_THROW(run_menu(h.state), std::logic_error);
}

TEST_F(MenuTest, DownMovesTheHighlightAndEnterPicksIt) {
  describe("Selection", kSelection);
  h.type("{Down}");
  h.type("{Enter}");
  run_menu(h.state);
  EXPECT_EQ(h.state.menu.menu_pick, 2);
  // The screen is left as it was at the pick, so the colours show the highlight moved from item 1
  // to item 2.
  EXPECT_EQ(h.colors(9, 21), std::make_pair(7, 1));
  EXPECT_EQ(h.colors(10, 21), std::make_pair(0, 7));
}

}  // namespace
}  // namespace cardoro
