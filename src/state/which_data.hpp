// The levels of which_data: how much of each record a print run reads and prints. The print
// options set it from the Which Data menu, whose items are numbered as these levels; each level
// adds to what the one before it shows, except that the name and address level leaves the phone
// out. Outside printing it is "not asked", and the record reader then takes everything.
//
// A leaf like state.hpp: it includes nothing, so store/ may include it as well as print/.
#pragma once

namespace cardoro::which_data {

inline constexpr int kNotAsked = 0;
inline constexpr int kTelephoneName = 1;     // name and phone only: the phone list
inline constexpr int kNameAddress = 2;       // name and address lines, no phone
inline constexpr int kPhoneNameAddress = 3;  // name, phone and address lines
inline constexpr int kComments = 4;          // and the comment lines
inline constexpr int kRecordDetails = 5;     // and the record number, categories and type
inline constexpr int kAllData = 6;           // and the dates

}  // namespace cardoro::which_data
