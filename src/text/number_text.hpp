// The one way a number is read from text, for typed answers and for the numbers of the text data
// files alike: leading blanks, an optional sign, digits with an optional decimal point; reading
// stops at the first other character, and text without a leading number reads as 0.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace cardoro {

// The leading number of a text, split into its parts (views into the text).
struct LeadingNumber {
  bool found = false;  // at least one digit, before or after the point
  bool negative = false;
  std::string_view whole;     // the digits before the point
  std::string_view fraction;  // the digits after the point
  // How much of the text the reader took in (blanks, sign, digits, point), found or not: text
  // after it cannot change the number, text that goes on right after it could.
  std::size_t length = 0;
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
// pair, a trailing line end) give no item. No more than `wanted` are split off.
std::vector<std::string_view> number_items(std::string_view text,
                                           std::size_t wanted = static_cast<std::size_t>(-1));

// The first `wanted` items of a text data file of which only the first `limit` bytes are used.
// `bytes` is what was read of the file: more than `limit` bytes means that the file goes on past
// them. `complete` is false when what lies past the limit could change the items: one of them
// lies past it, or the last runs into it in the middle of its number (a blank, a sign, a digit or
// a point last), which the next bytes could carry on. So the bytes past the limit never make a
// value silently wrong, and a file no longer than the limit reads exactly as number_items reads
// it.
struct HeadItems {
  std::vector<std::string_view> items;
  bool complete = true;
};
HeadItems number_items_within(std::string_view bytes, std::size_t limit, std::size_t wanted);

}  // namespace cardoro
