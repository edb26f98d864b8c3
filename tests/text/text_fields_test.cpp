#include "text/text_fields.hpp"

#include <gtest/gtest.h>

#include <string>

namespace cardoro {
namespace {

std::string blanks(std::size_t n) {
  return std::string(n, ' ');
}

TEST(TextFields, StripTrailingBlanksRemovesOnlyTrailingByte32) {
  const struct {
    std::string text, expected;
  } cases[] = {
      {"", ""},
      {"     ", ""},
      {"Smith   ", "Smith"},
      {"  Ann  ", "  Ann"},
      {"a b", "a b"},
      {"tab\t", "tab\t"},                               // only the blank is a blank
      {std::string("x\0 ", 3), std::string("x\0", 2)},  // a zero byte is data
      {"\xE9t\xE9 ", "\xE9t\xE9"},                      // code page 437 bytes above 127
  };
  for (const auto& c : cases) EXPECT_EQ(strip_trailing_blanks(c.text), c.expected) << c.text;
}

// Blanks are passed over eight at a time: a last byte that is not a blank stops the strip
// wherever it stands in the eight, and so does one right before a whole eight of blanks.
TEST(TextFields, StripTrailingBlanksStopsAtTheLastByteThatIsNoBlankWhereverItStands) {
  for (std::size_t kept = 0; kept <= 20; ++kept)
    for (std::size_t trailing = 0; trailing <= 20; ++trailing) {
      std::string text = std::string(kept, ' ') + std::string(trailing, ' ');
      if (kept > 0) text[kept - 1] = 'x';
      if (kept > 2) text[0] = 'y';
      EXPECT_EQ(before_trailing_blanks(text).size(), kept) << kept << " + " << trailing;
    }
}

TEST(TextFields, FixedFieldFillsWithBlanksOrKeepsTheLeftPart) {
  const struct {
    std::string value;
    std::size_t width;
    std::string expected;
  } cases[] = {
      {"", 4, blanks(4)},    {"ab", 4, "ab  "}, {"abcd", 4, "abcd"},
      {"abcdef", 4, "abcd"}, {" a", 3, " a "},
  };
  for (const auto& c : cases) EXPECT_EQ(fixed_field(c.value, c.width), c.expected) << c.value;
}

TEST(TextFields, PutFieldOverwritesOnlyItsOwnBytes) {
  std::string bytes = "0123456789";
  put_field(bytes, 2, 5, "abcdefgh");
  EXPECT_EQ(bytes, "01abcde789");
  put_field(bytes, 2, 5, "x");
  EXPECT_EQ(bytes, "01x    789");
}

TEST(TextFields, FieldAtReadsMissingBytesAsBlanks) {
  EXPECT_EQ(field_at("abcdef", 1, 3), "bcd");
  EXPECT_EQ(field_at("abcdef", 4, 4), "ef  ");
  EXPECT_EQ(field_at("abcdef", 6, 2), "  ");
  EXPECT_EQ(field_at("abcdef", 100, 2), "  ");
}

}  // namespace
}  // namespace cardoro
