// The main menu's table: the menu description and the dispatch that come from its rows.
#include "core/main_menu_rows.hpp"

#include <gtest/gtest.h>

#include <array>

#include "core/main_menu.hpp"

namespace cardoro {
namespace {

void first(State& state) {
  state.status_text = "first";
}
void second(State& state) {
  state.status_text = "second";
}

// A table of two items parted by a blank row, their pages not the first the help file has.
constexpr std::array kRows = {
    MainMenuRow{.heading = "Group", .label = "One", .operation = 1, .help_page = 40, .run = first},
    MainMenuRow{},
    MainMenuRow{.label = "Two", .operation = 2, .help_page = 41, .run = second},
};

TEST(MainMenuRows, TheMenuShowsTheRowsAndOffersOneHelpKeyForEachItemFromTheFirstItemsPage) {
  const MenuDescription menu = main_menu_description(kRows);
  EXPECT_EQ(menu.title, "Main Menu");
  ASSERT_EQ(menu.rows.size(), 3u);
  EXPECT_EQ(menu.rows[0].heading, "Group");
  EXPECT_EQ(menu.rows[0].item, "One");
  EXPECT_EQ(menu.rows[1].heading, "");
  EXPECT_EQ(menu.rows[1].item, "");
  EXPECT_EQ(menu.rows[2].item, "Two");
  EXPECT_EQ(menu.help_page, 40);
  EXPECT_EQ(menu.help_key_count, 2);
  EXPECT_EQ(menu.heading_column, 7);
  EXPECT_EQ(menu.item_column, 19);
}

TEST(MainMenuRows, APickRunsTheRowOfItsOperationAndQuitOrSetupNone) {
  for (const auto& [operation, ran] : {std::pair{1, "first"}, std::pair{2, "second"}}) {
    const MainMenuRow* row = main_menu_row_of(kRows, operation);
    ASSERT_NE(row, nullptr) << operation;
    State state;
    row->run(state);
    EXPECT_EQ(state.status_text, ran);
  }
  for (const int pick : {0, 3, kQuitPick, kVarySetupPick})
    EXPECT_EQ(main_menu_row_of(kRows, pick), nullptr) << pick;
}

// The checks the build makes of the real table, shown to refuse what the menu kit cannot show.
constexpr std::array kRowsOutOfOrder = {
    MainMenuRow{.label = "One", .operation = 2, .help_page = 40, .run = first},
    MainMenuRow{.label = "Two", .operation = 1, .help_page = 41, .run = second},
};
constexpr std::array kPagesApart = {
    MainMenuRow{.label = "One", .operation = 1, .help_page = 40, .run = first},
    MainMenuRow{},
    MainMenuRow{.label = "Two", .operation = 2, .help_page = 42, .run = second},
};
constexpr std::array kBlankRowThatRuns = {
    MainMenuRow{.label = "One", .operation = 1, .help_page = 40, .run = first},
    MainMenuRow{.run = second},
};
static_assert(item_count(kRows) == 2);
static_assert(operations_follow_items(kRows) && help_pages_follow_items(kRows));
static_assert(!operations_follow_items(kRowsOutOfOrder));
static_assert(!help_pages_follow_items(kPagesApart));

TEST(MainMenuRows, EveryItemHasAProcedureAndABlankRowNone) {
  EXPECT_TRUE(every_item_runs(kRows));
  EXPECT_FALSE(every_item_runs(kBlankRowThatRuns));
  EXPECT_TRUE(every_item_runs(main_menu_rows()));
}

}  // namespace
}  // namespace cardoro
