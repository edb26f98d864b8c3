/*
 * Holds the two menus as constant descriptions and translates their pick numbers into the
 * one-letter texts that adding and searching by type work with.
 */
#include "records/selection_menus.hpp"

#include "help_pages.hpp"

namespace cardoro {

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// Rows with an empty item are spacers and take no pick number: Notecards is the fifth row but pick
// 3.
const MenuDescription& type_menu() {
  static const MenuDescription menu = {
      .title = "Type",
      .rows = {{"", "Personal"}, {"", ""}, {"", "Business"}, {"", ""}, {"", "Notecards"}, {"", ""}},
      .help_page = help_pages::kTypeMenu,
      .help_key_count = 3,
      .heading_column = 5,
      .item_column = 11,
  };
  return menu;
}

const MenuDescription& selection_menu() {
  static const MenuDescription menu = {
      .title = "Selection",
      .rows =
          {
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
          },
      .help_page = help_pages::kSelectionMenu,
      .help_key_count = 8,
      .heading_column = 5,
      .item_column = 11,
  };
  return menu;
}

std::string record_type_of_pick(int pick) {
  switch (pick) {
    case type_pick::kPersonal:
      return "p";
    case type_pick::kBusiness:
      return "b";
    case type_pick::kNotecards:
      return "n";
    default:
      // Quit (pick 10) ends here like any other number outside 1 to 3, so an empty text means
      // there is no type to add.
      return "";
  }
}

std::string type_search_of_pick(int pick) {
  switch (pick) {
    case selection_pick::kPersonalNames:
      return "p";
    case selection_pick::kBusinessNames:
      return "b";
    // Personal and business names: every record but the notecards.
    case selection_pick::kAllNames:
      return "c";
    case selection_pick::kNotecards:
      return "n";
    case selection_pick::kEveryRecord:
      return "a";
    default:
      // Picks 1 to 3 and quit name no type; search_by_type would match no record with this empty
      // text.
      return "";
  }
}

}  // namespace cardoro
