// The one way a number is read from text, for typed answers and for the numbers of the text data
// files alike: leading blanks, an optional sign, digits with an optional decimal point; reading
// stops at the first other character, and text without a leading number reads as 0.
#pragma once

#include <string_view>
#include <vector>

namespace cardoro {

// The leading number of a text, split into its parts (views into the text).
struct LeadingNumber {
  bool found = false;  // at least one digit, before or after the point
  bool negative = false;
  std::string_view whole;     // the digits before the point
  std::string_view fraction;  // the digits after the point
};

LeadingNumber scan_leading_number(std::string_view text);

bool starts_with_number(std::string_view text);

// The number as a decimal; always finite: a value beyond the range of a double reads as the
// largest double of its sign.
double read_decimal(std::string_view text);

// The number rounded to the nearest integer, halves away from zero. Worked out on the digits
// themselves, so "2.5" is exactly a half; a value beyond the range of a long saturates there.
long read_rounded(std::string_view text);

// The number rounded down (towards minus infinity), with the same saturation.
long read_rounded_down(std::string_view text);

// The items of a text data file that holds numbers: lines split at commas; empty lines (a CR LF
// pair, a trailing line end) give no item.
std::vector<std::string_view> number_items(std::string_view text);

}  // namespace cardoro
