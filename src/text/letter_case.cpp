/*
 * Folds letters by fixed ASCII ranges, whatever the locale, and compares texts by folding a copy
 * of each, so a length difference or any other differing byte makes them unequal.
 */
#include "text/letter_case.hpp"

namespace cardoro {

std::string ascii_upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  return ascii_upper(a) == ascii_upper(b);
}

}  // namespace cardoro
