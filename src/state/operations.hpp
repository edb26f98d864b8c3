// The values of current_operation: the main menu pick being carried out, and 0 while the main
// menu is on the screen. The dialogues of every folder that behave differently for one operation
// test these names.
//
// A leaf like state.hpp: it includes nothing, so ui/ may include it as well as records/ and core/.
#pragma once

namespace cardoro::operation {

inline constexpr int kMainMenu = 0;
inline constexpr int kAdd = 1;
inline constexpr int kChange = 2;
inline constexpr int kDelete = 3;
inline constexpr int kInquire = 4;
inline constexpr int kModel = 5;
inline constexpr int kPrint = 6;
inline constexpr int kReviseCategories = 7;
inline constexpr int kStatesAreaCodes = 8;
inline constexpr int kHelpTour = 9;
// The menus' quit pick and the main menu's V pick: the main menu takes its pick as the operation.
inline constexpr int kQuit = 10;
inline constexpr int kSetup = 11;

}  // namespace cardoro::operation
