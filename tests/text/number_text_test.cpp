#include "text/number_text.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace cardoro {
namespace {

constexpr long kMax = std::numeric_limits<long>::max();

TEST(NumberText, ReadsTheLeadingNumberAndRoundsIt) {
  const struct {
    std::string text;
    bool found;
    double decimal;
    long rounded, rounded_down;
  } cases[] = {
      {"2.6", true, 2.6, 3, 2},     {"2.5", true, 2.5, 3, 2},
      {"2.4", true, 2.4, 2, 2},     {"-2.5", true, -2.5, -3, -3},
      {"-2.4", true, -2.4, -2, -3}, {"-3.0", true, -3.0, -3, -3},
      {"-0.4", true, -0.4, 0, -1},  {"3.7", true, 3.7, 4, 3},
      {" 12abc", true, 12, 12, 12}, {"   40", true, 40, 40, 40},
      {".5", true, 0.5, 1, 0},      {"-.5", true, -0.5, -1, -1},
      {"+7", true, 7, 7, 7},        {"5.", true, 5, 5, 5},
      {"007", true, 7, 7, 7},       {"0", true, 0, 0, 0},
      {"1e3", true, 1, 1, 1},                                    // the e stops it
      {"1.2.3", true, 1.2, 1, 1},   {"12,5", true, 12, 12, 12},  // the comma is not a decimal point
      {"5 7", true, 5, 5, 5},                                    // a blank ends the number
      {"abc", false, 0, 0, 0},      {"x7", false, 0, 0, 0},
      {"", false, 0, 0, 0},         {"   ", false, 0, 0, 0},
      {"-", false, 0, 0, 0},        {".", false, 0, 0, 0},
      {"+.", false, 0, 0, 0},       {"+-1", false, 0, 0, 0},
      {"- 5", false, 0, 0, 0},  // only leading blanks are skipped
      {"\t5", false, 0, 0, 0},  // a tab is not a blank
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("text \"" + c.text + "\"");
    EXPECT_EQ(starts_with_number(c.text), c.found);
    EXPECT_DOUBLE_EQ(read_decimal(c.text), c.decimal);
    EXPECT_EQ(read_rounded(c.text), c.rounded);
    EXPECT_EQ(read_rounded_down(c.text), c.rounded_down);
  }
}

TEST(NumberText, RoundingWorksOnTheDigitsNotOnABinaryApproximation) {
  // As a double this text is 2.5; as written it is below the half.
  EXPECT_EQ(read_rounded("2.49999999999999999999"), 2);
  EXPECT_EQ(read_rounded("2.50000000000000000001"), 3);
  EXPECT_EQ(read_rounded_down("-2.00000000000000000001"), -3);
  EXPECT_EQ(read_rounded_down("-2.00000000000000000000"), -2);
}

TEST(NumberText, HugeNumbersSaturateInsteadOfOverflowing) {
  const std::string huge = "99999999999999999999999";
  const std::string enormous = "1" + std::string(400, '0');
  EXPECT_EQ(read_rounded(huge), kMax);
  EXPECT_EQ(read_rounded("-" + huge), -kMax);
  EXPECT_EQ(read_rounded(huge + ".9"), kMax);
  EXPECT_EQ(read_rounded_down("-" + huge + ".5"), -kMax);
  EXPECT_EQ(read_rounded(enormous), kMax);
  EXPECT_DOUBLE_EQ(read_decimal(huge), 1e23);
  EXPECT_EQ(read_decimal(enormous), std::numeric_limits<double>::max());
  EXPECT_EQ(read_decimal("-" + enormous), -std::numeric_limits<double>::max());
  EXPECT_EQ(read_decimal("0." + std::string(400, '0') + "1"), 0.0);
  EXPECT_EQ(read_rounded(std::to_string(kMax)), kMax);
  EXPECT_EQ(read_rounded(std::to_string(kMax - 1) + ".5"), kMax);
}

TEST(NumberText, NumberItemsSplitLinesAtCommas) {
  using Items = std::vector<std::string_view>;
  const struct {
    std::string text;
    Items expected;
  } cases[] = {
      {"7,1,0,3,1,40,4,48\r\n", {"7", "1", "0", "3", "1", "40", "4", "48"}},
      {"57\r\n", {"57"}},
      {"57", {"57"}},
      {"", {}},
      {"\r\n", {}},
      {"1\r\n2\n3\r4\r\n\r\n", {"1", "2", "3", "4"}},
      {"a,,b", {"a", "", "b"}},
      {"5,\r\n", {"5", ""}},
      {" 7 , 1 ", {" 7 ", " 1 "}},
  };
  for (const auto& c : cases) EXPECT_EQ(number_items(c.text), c.expected) << c.text;
  // No more items than the reader uses are split off.
  EXPECT_EQ(number_items("1,2\r\n3,4", 3), (Items{"1", "2", "3"}));
  EXPECT_EQ(number_items("1,2\r\n3,4", 1), (Items{"1"}));
}

// Only the first `limit` bytes (here 4) are used; a fifth byte read says that the file goes on.
TEST(NumberText, ItemsWithinALimitAreCompleteOnlyWhereTheBytesPastItCannotChangeThem) {
  using Items = std::vector<std::string_view>;
  const struct {
    std::string bytes;
    std::size_t wanted;
    Items items;
    bool complete;
  } cases[] = {
      {"12", 1, {"12"}, true},              // the whole file
      {"   7", 1, {"   7"}, true},          // a file of exactly the limit ends there
      {"", 1, {}, true},                    // an empty file: nothing past it
      {"1,2,3,4", 2, {"1", "2"}, true},     // the items wanted end within the limit
      {"12\r\n9", 1, {"12"}, true},         // ended by a line end
      {"7abcd", 1, {"7abc"}, true},         // ended by another character within the limit
      {"    5", 1, {"    "}, false},        // blanks up to the limit: the number is past it
      {"\n\n\n\n5", 1, {}, false},          // line ends up to it: the item is past it
      {"  1234", 1, {"  12"}, false},       // digits up to it may go on
      {"  -.5", 1, {"  -."}, false},        // so may a sign and a point
      {"1,2,3", 3, {"1", "2", ""}, false},  // the third item begins at the limit
      {"1,2,3", 2, {"1", "2"}, true},       // ... which is not wanted
      {"1,23,", 2, {"1", "23"}, false},     // the limit cuts the second item
      {"1\r\n\n\n2", 2, {"1"}, false},      // the second item lies past the limit
      {"1,2", 3, {"1", "2"}, true},         // a shorter file has no third item
  };
  for (const auto& c : cases) {
    const HeadItems head = number_items_within(c.bytes, 4, c.wanted);
    EXPECT_EQ(head.items, c.items) << c.bytes;
    EXPECT_EQ(head.complete, c.complete) << c.bytes;
  }
}

}  // namespace
}  // namespace cardoro
