/*
 * Reads numbers off the front of a text by hand and splits data files into the items that hold
 * them. scan_leading_number is the shared first step: the readers take its sign and digit views,
 * work out a magnitude and apply the sign last. The views point into the caller's text, which must
 * outlive them.
 */
#include "text/number_text.hpp"

#include <charconv>
#include <limits>
#include <string>

namespace cardoro {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view take_digits(std::string_view text, std::size_t& pos) {
  const std::size_t start = pos;
  while (pos < text.size() && is_digit(text[pos])) ++pos;
  return text.substr(start, pos - start);
}

constexpr long kLongMax = std::numeric_limits<long>::max();

// The whole part's magnitude, held at kLongMax once it would pass it.
long saturated_whole(std::string_view digits) {
  long value = 0;
  for (const char c : digits) {
    const long digit = c - '0';
    // Tested before multiplying, because signed overflow is undefined. The largest long ends in 7,
    // so when value is kLongMax / 10 a digit 7 still fits and an 8 saturates.
    if (value > (kLongMax - digit) / 10) return kLongMax;
    value = value * 10 + digit;
  }
  return value;
}

long one_more_unless_saturated(long magnitude, bool step_up) {
  return step_up && magnitude < kLongMax ? magnitude + 1 : magnitude;
}

}  // namespace

LeadingNumber scan_leading_number(std::string_view text) {
  LeadingNumber number;
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    number.negative = text[pos] == '-';
    ++pos;
  }
  number.whole = take_digits(text, pos);
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    number.fraction = take_digits(text, pos);
  }
  number.found = !number.whole.empty() || !number.fraction.empty();
  // Drops the sign of a text such as "-.", which has no digits; length is set afterwards so that
  // it still counts the 2 characters taken in.
  if (!number.found) number = LeadingNumber{};
  number.length = pos;
  return number;
}

bool starts_with_number(std::string_view text) {
  return scan_leading_number(text).found;
}

double read_decimal(std::string_view text) {
  const LeadingNumber number = scan_leading_number(text);
  if (!number.found) return 0.0;
  // from_chars, not strtod: the decimal point must not depend on the user's locale.
  std::string digits(number.whole.empty() ? std::string_view("0") : number.whole);
  if (!number.fraction.empty()) digits.append(".").append(number.fraction);
  double value = 0.0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                            std::chars_format::fixed);
  static_cast<void>(end);
  // from_chars reports too large and too small alike and leaves value unset; a nonzero digit in
  // the whole part tells that it was too large.
  if (error == std::errc::result_out_of_range)
    value = number.whole.find_first_not_of('0') == std::string_view::npos
                ? 0.0
                : std::numeric_limits<double>::max();
  return number.negative ? -value : value;
}

long read_rounded(std::string_view text) {
  const LeadingNumber number = scan_leading_number(text);
  // The first fraction digit decides alone: 2.49 gives 2, 2.5 gives 3 and -2.5 gives -3.
  const bool half_or_more = !number.fraction.empty() && number.fraction[0] >= '5';
  const long magnitude = one_more_unless_saturated(saturated_whole(number.whole), half_or_more);
  return number.negative ? -magnitude : magnitude;
}

long read_rounded_down(std::string_view text) {
  const LeadingNumber number = scan_leading_number(text);
  // Only a negative number needs the step: -2.1 goes to -3 and -2.0 stays -2, while 2.9 is rounded
  // down just by dropping its fraction.
  const bool has_fraction = number.fraction.find_first_not_of('0') != std::string_view::npos;
  const long whole = saturated_whole(number.whole);
  return number.negative ? -one_more_unless_saturated(whole, has_fraction) : whole;
}

std::vector<std::string_view> number_items(std::string_view text, std::size_t wanted) {
  std::vector<std::string_view> items;
  std::size_t pos = 0;
  while (pos < text.size() && items.size() < wanted) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    if (!line.empty()) {
      std::size_t start = 0;
      for (;;) {
        const std::size_t comma = line.find(',', start);
        // An empty piece is an item too, so "1,,2" gives three and keeps later items in their
        // places.
        items.push_back(
            line.substr(start, comma == std::string_view::npos ? line.npos : comma - start));
        if (comma == std::string_view::npos || items.size() == wanted) break;
        start = comma + 1;
      }
    }
    pos = end + 1;
  }
  return items;
}

HeadItems number_items_within(std::string_view bytes, std::size_t limit, std::size_t wanted) {
  const std::string_view head = bytes.substr(0, limit);
  HeadItems result{number_items(head, wanted), true};
  if (bytes.size() <= limit) return result;
  if (result.items.size() < wanted) {
    result.complete = false;
  } else {
    const std::string_view last = result.items.back();
    // The items are views into head, so comparing end pointers shows whether the last one touches
    // the limit.
    const bool runs_to_the_limit = last.data() + last.size() == head.data() + head.size();
    // A last item "12" is taken in whole and a further digit could follow, so it is incomplete; in
    // "12 " the blank has already ended the number.
    result.complete = !runs_to_the_limit || scan_leading_number(last).length < last.size();
  }
  return result;
}

}  // namespace cardoro
