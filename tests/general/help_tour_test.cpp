/*
 * Plays scripted keys into help_pages_tour and reference_menu and checks the screen they leave.
 * Tour and Reference each prepare a fresh Harness in their constructor, so a case only names its
 * keys and calls run(). A script that ends early freezes the dialogue on the screen under test.
 * Where a dialogue should return, a spare key at the end of the script shows by keys_left() that
 * it stopped reading at the right moment.
 */
#include "general/help_tour.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "general_fixture.hpp"

namespace cardoro {
namespace {

using testing::Harness;
using testing::numbered_help_file;
using testing::returns;

// The state as the main menu leaves it for one of its picks, with a help file whose pages say
// their numbers, and the keys the user will type.
void prepare(Harness& h, int operation, const std::string& status, std::string_view keys) {
  h.write_file("HELP.ZD1", numbered_help_file());
  h.state.SetupSettings = {7, 1, 0, 3, 1, 40, 4, 48};
  h.screen().set_colors(7, 1, 1);
  h.state.current_operation = operation;
  h.state.status_text = status;
  h.type(keys);
}

// Row 5 is the first line of a help page and column 7 its left edge; eight cells hold "page 50"
// and one blank, so a longer number would not match.
std::string shown_page(const Harness& h) {
  return h.text(5, 7, 8);
}

struct Tour {
  Harness h;
  explicit Tour(std::string_view keys) { prepare(h, 9, "Help", keys); }
  bool run() {
    return returns([&] { help_pages_tour(h.state); });
  }
};

struct Reference {
  Harness h;
  explicit Reference(std::string_view keys) { prepare(h, 8, "States/Area Co", keys); }
  bool run() {
    return returns([&] { reference_menu(h.state); });
  }
};

TEST(HelpTour, KeysMoveThroughTheGuidePages) {
  const std::string spaces13(13, ' ');
  // The tour covers pages 50 to 63, so the page is always 49 plus the counter: 13 spaces go from
  // page 50 to page 63, "Page 14 of 14".
  const struct {
    std::string keys;
    const char* page;
    const char* counter;
  } cases[] = {
      {"", "page 50 ", "Page 1 of 14 "},
      {" ", "page 51 ", "Page 2 of 14 "},
      {"       ", "page 57 ", "Page 8 of 14 "},
      {spaces13, "page 63 ", "Page 14 of 14"},
      {" {Bksp}", "page 50 ", "Page 1 of 14 "},
      {"  {Left}", "page 51 ", "Page 2 of 14 "},
      {spaces13 + "{Bksp}", "page 62 ", "Page 13 of 14"},
      // The first page has nothing before it: there the keys go on like any other.
      {"{Bksp}", "page 51 ", "Page 2 of 14 "},
      {"{Left}", "page 51 ", "Page 2 of 14 "},
      // The letter K has the Left key's scan code as its character code, but it is a letter.
      {" K", "page 52 ", "Page 3 of 14 "},
      {"{Enter}{Down}", "page 52 ", "Page 3 of 14 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Tour tour(c.keys);
    // No script here steps past the last page, so the tour must still be waiting for a key.
    EXPECT_FALSE(tour.run());
    EXPECT_EQ(shown_page(tour.h), c.page);
    EXPECT_EQ(tour.h.text(2, 31, 13), c.counter);
  }
}

TEST(HelpTour, TheKeyBarReplacesTheStatusLine) {
  Tour tour("");
  EXPECT_FALSE(tour.run());
  // The bar fills columns 1 to 30, the arrow counting as one cell, and 50 blanks complete the row.
  // This also proves that the "Help" status set by prepare() is gone.
  EXPECT_EQ(tour.h.row(25), "ESCape = stop,  \u2190 = prior page" + std::string(50, ' '));
  EXPECT_EQ(tour.h.colors(25, 1), std::make_pair(0, 7));
  EXPECT_EQ(tour.h.colors(25, 30), std::make_pair(0, 7));
  EXPECT_EQ(tour.h.colors(25, 31), std::make_pair(7, 1));
  // The page counter starts at column 31; nothing may stand to its left.
  EXPECT_EQ(tour.h.text(2, 1, 30), std::string(30, ' '));
}

TEST(HelpTour, TheKeyAfterTheLastPageEndsTheTour) {
  // Thirteen spaces reach page 63 and the fourteenth leaves it, so only the x remains unread.
  Tour tour(std::string(14, ' ') + "x");
  EXPECT_TRUE(tour.run());
  EXPECT_EQ(tour.h.terminal.keys_left(), 1u) << "no page is shown after page 63";
}

TEST(HelpTour, EscEndsTheTourOnAnyPage) {
  // Stops on the first page (50), one in the middle (56) and the last (63).
  for (const int pages_before : {0, 6, 13}) {
    SCOPED_TRACE(pages_before);
    Tour tour(std::string(pages_before, ' ') + "{Esc}x");
    EXPECT_TRUE(tour.run());
    EXPECT_EQ(tour.h.terminal.keys_left(), 1u);
  }
}

TEST(ReferenceMenu, TheMenuAsAUserSeesIt) {
  Reference menu("");
  EXPECT_FALSE(menu.run());
  const Harness& h = menu.h;
  EXPECT_EQ(h.text(7, 21, 14), "Miscellaneous ");
  EXPECT_EQ(h.text(9, 12, 24), "States      " + std::string(" 1 - A to M "));
  EXPECT_EQ(h.text(11, 24, 12), " 2 - N to Z ");
  EXPECT_EQ(h.text(13, 12, 30), "Area Codes   3 - From 001-399 ");
  EXPECT_EQ(h.text(15, 24, 18), " 4 - From 400-599 ");
  EXPECT_EQ(h.text(17, 24, 18), " 5 - From 600-799 ");
  EXPECT_EQ(h.text(19, 24, 18), " 6 - From 800-999 ");
  for (const int row : {10, 12, 14, 16, 18}) EXPECT_EQ(h.text(row, 1, 54), std::string(54, ' '));
  // Column 29 is the A of "A to M": the first choice is the one highlighted when the menu opens.
  EXPECT_EQ(h.colors(9, 29), std::make_pair(0, 7));
  // Six help keys, all labelled Help.
  EXPECT_EQ(h.text(15, 60, 19), "  F5          F6   ");
  EXPECT_EQ(h.text(16, 72, 7), " Help  ");
  // A seventh help key would have its label here.
  EXPECT_EQ(h.text(18, 60, 19), std::string(19, ' '));
}

TEST(ReferenceMenu, APickShowsItsPageAndThenLeaves) {
  for (int pick = 1; pick <= 6; ++pick) {
    SCOPED_TRACE(pick);
    const std::string digit = std::to_string(pick);
    Reference shown(digit);
    EXPECT_FALSE(shown.run());
    EXPECT_EQ(shown.h.text(2, 7, 13), "On-line HELP:");
    // Picks 1 to 6 map to pages 35 to 40.
    EXPECT_EQ(shown_page(shown.h), "page " + std::to_string(34 + pick) + " ");
    EXPECT_EQ(shown.h.text(16, 7, 26), "(Push any key to continue)");

    // The x closes the page. If the menu came back as it does after a function key, it would read
    // the y too and no key would be left.
    Reference left(digit + "xy");
    EXPECT_TRUE(left.run());
    EXPECT_EQ(left.h.terminal.keys_left(), 1u) << "one key wait after the page, then back";
  }
}

TEST(ReferenceMenu, AFunctionKeyShowsItsPageAndTheMenuComesBack) {
  Reference page("{F3}");
  EXPECT_FALSE(page.run());
  EXPECT_EQ(shown_page(page.h), "page 37 ");

  Reference again("{F3}x");
  EXPECT_FALSE(again.run());
  EXPECT_EQ(again.h.text(7, 21, 13), "Miscellaneous");

  // F6 shows page 40, x returns to the menu, and pick 4 then shows page 34 + 4 = 38.
  Reference then_pick("{F6}x4");
  EXPECT_FALSE(then_pick.run());
  EXPECT_EQ(shown_page(then_pick.h), "page 38 ");
}

TEST(ReferenceMenu, AKeyWithoutAPageIsRefusedOnAHelpScreen) {
  // The menu has six help keys, so F7 is the first one past the end.
  Reference refusal("{F7}");
  EXPECT_FALSE(refusal.run());
  EXPECT_EQ(refusal.h.text(4, 7, 24), "Use another Function Key");
}

TEST(ReferenceMenu, QuitLeavesWithoutAPage) {
  for (const char* keys : {"qx", "{Esc}x"}) {
    SCOPED_TRACE(keys);
    Reference menu(keys);
    EXPECT_TRUE(menu.run());
    EXPECT_EQ(menu.h.terminal.keys_left(), 1u);
  }
}

}  // namespace
}  // namespace cardoro
