// The numbers of the Format menu's picks and of the label width choices that the print code
// tests.
#pragma once

namespace cardoro::print_format {

inline constexpr int kOneUpLabels = 1;
inline constexpr int kTwoUpLabels = 2;
inline constexpr int kThreeUpLabels = 3;
inline constexpr int kAddressBook = 4;
inline constexpr int kPageSize = 5;
inline constexpr int kFileCards = 6;
inline constexpr int kCustomLabels = 7;
inline constexpr int kSetupPrinter = 8;
inline constexpr int kQuit = 10;

// Label width choice 1, "Laser (2 5/8)": sheets of ten rows with a left margin.
inline constexpr int kLaserLabels = 1;
// The label width entry that Custom Labels always use.
inline constexpr int kCustomLabelSize = 6;

// Lines of one printer sheet; a page is ended by feeding what fills it.
inline constexpr int kSheetLines = 66;

// The current_column of a book line's closing edge.
inline constexpr int kBookEdge = 9;

}  // namespace cardoro::print_format
