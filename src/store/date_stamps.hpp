// The date stamps of a record: six characters MMDDYY in the names file, MM-DD-YY on screen and
// paper.
#pragma once

#include <string>
#include <string_view>

namespace cardoro {

// The stamp of the system date given as its "MM-DD-YYYY" text: month, day and the last two
// digits of the year, without separators.
std::string today_stamp(std::string_view system_date);

// The stamp with hyphens after its second and fourth characters.
std::string format_stamp(std::string_view stamp);

// "Added: " and the added date, then "  Changed: " and the changed date, or "no" while the
// record has never been changed (its changed stamp begins with "99").
std::string date_line(std::string_view date_added, std::string_view date_changed);

}  // namespace cardoro
