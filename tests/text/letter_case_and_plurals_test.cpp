/*
 * Pins count wording and ASCII-only case handling to literal expected texts; the tests share no
 * state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "text/letter_case.hpp"
#include "text/plurals.hpp"

namespace cardoro {
namespace {

TEST(Plurals, TheEndingFollowsTheNounAndTheCount) {
  // Only a count of 1 keeps the singular, so 0 gives "0 lines"; "category" swaps its y for "ies",
  // and "address" adds "es".
  const struct {
    std::size_t count;
    std::string_view noun, expected;
  } cases[] = {
      {1, "line", "1 line"},           {0, "line", "0 lines"},
      {3, "line", "3 lines"},          {1, "address", "1 address"},
      {2, "address", "2 addresses"},   {1, "category", "1 category"},
      {4, "category", "4 categories"}, {5, "more character", "5 more characters"},
  };
  for (const auto& c : cases) EXPECT_EQ(plural(c.count, c.noun), c.expected) << c.expected;
}

TEST(LetterCase, OnlyAsciiLettersChangeCase) {
  // Digits, signs and the bytes above 127 (code page 437's accented letters) stay as they are.
  const std::string text = "Tel:+1 \x82t\x90 Zz";
  EXPECT_EQ(ascii_upper(text), "TEL:+1 \x82T\x90 ZZ");
  EXPECT_EQ(ascii_lower(text), "tel:+1 \x82t\x90 zz");
}

TEST(LetterCase, EqualsIgnoringCaseComparesTheWholeText) {
  EXPECT_TRUE(equals_ignoring_case("begin:vCard", "BEGIN:VCARD"));
  EXPECT_TRUE(equals_ignoring_case("", ""));
  // One text is a prefix of the other, so a comparison stopping at the shorter end would wrongly
  // match.
  EXPECT_FALSE(equals_ignoring_case("BEGIN:VCAR", "BEGIN:VCARD"));
  // These bytes are é and É in code page 437.
  EXPECT_FALSE(equals_ignoring_case("\x82", "\x90"));  // no folding above 127
}

}  // namespace
}  // namespace cardoro
