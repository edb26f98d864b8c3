// The Type menu of Add and the Selection menu that chooses the records of Change, Delete, Inquire,
// Model and Print, each with the names of its picks. Whoever acts on a pick (the main menu's
// dispatch, the end of an operation deciding whether the user goes on) names it from here.
#pragma once

#include <string>

#include "ui/menu_panel.hpp"

namespace cardoro {

// The Type menu's picks, in the order of its items.
namespace type_pick {
inline constexpr int kPersonal = 1;
inline constexpr int kBusiness = 2;
inline constexpr int kNotecards = 3;
}  // namespace type_pick

// The Selection menu's picks, in the order of its items.
namespace selection_pick {
inline constexpr int kByKey = 1;  // Last Name/Key (or portion)
inline constexpr int kByRecordNumber = 2;
inline constexpr int kByCategory = 3;
inline constexpr int kPersonalNames = 4;
inline constexpr int kBusinessNames = 5;
inline constexpr int kAllNames = 6;
inline constexpr int kNotecards = 7;
inline constexpr int kEveryRecord = 8;
}  // namespace selection_pick

const MenuDescription& type_menu();
const MenuDescription& selection_menu();

// The record type a Type pick adds ("p", "b" or "n"); "" for Quit.
std::string record_type_of_pick(int pick);
// The search_text of a Selection pick that chooses by type ("p", "b", "c", "n" or "a"); "" for
// the others.
std::string type_search_of_pick(int pick);

}  // namespace cardoro
