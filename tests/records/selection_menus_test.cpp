// The Type and Selection menus and the names of their picks.
#include "records/selection_menus.hpp"

#include <gtest/gtest.h>

#include <string>

namespace cardoro {
namespace {

// The text of the menu's item numbered `pick`, counting its items as the menu numbers them.
std::string item_of_pick(const MenuDescription& menu, int pick) {
  int number = 0;
  for (const MenuRow& row : menu.rows)
    if (!row.item.empty() && ++number == pick) return row.item;
  return "";
}

// A named pick is the number the menu shows beside its item, and what the pick starts goes with
// it: a menu whose items move without their names, or a name that moves alone, fails here.
TEST(SelectionMenus, EachNamedPickIsTheNumberOfItsItemAndStartsWhatTheItemSays) {
  const struct {
    int pick;
    const char* item;
    const char* record_type;
  } type_cases[] = {
      {type_pick::kPersonal, "Personal", "p"},
      {type_pick::kBusiness, "Business", "b"},
      {type_pick::kNotecards, "Notecards", "n"},
      {kQuitPick, "", ""},
  };
  for (const auto& c : type_cases) {
    EXPECT_EQ(item_of_pick(type_menu(), c.pick), c.item) << c.pick;
    EXPECT_EQ(record_type_of_pick(c.pick), c.record_type) << c.pick;
  }

  const struct {
    int pick;
    const char* item;
    const char* type_search;  // "" where the pick does not search by type
  } selection_cases[] = {
      {selection_pick::kByKey, "Last Name/Key (or portion)", ""},
      {selection_pick::kByRecordNumber, "Record Number", ""},
      {selection_pick::kByCategory, "Category", ""},
      {selection_pick::kPersonalNames, "Personal Names", "p"},
      {selection_pick::kBusinessNames, "Business Names", "b"},
      {selection_pick::kAllNames, "All Names", "c"},
      {selection_pick::kNotecards, "Notecards", "n"},
      {selection_pick::kEveryRecord, "Every Record", "a"},
      {kQuitPick, "", ""},
  };
  for (const auto& c : selection_cases) {
    EXPECT_EQ(item_of_pick(selection_menu(), c.pick), c.item) << c.pick;
    EXPECT_EQ(type_search_of_pick(c.pick), c.type_search) << c.pick;
  }
}

}  // namespace
}  // namespace cardoro
