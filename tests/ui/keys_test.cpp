/*
 * Checks how a key press is held as a string: an ordinary key is one character, an extended key is
 * code 0 followed by its scan code. The last test covers the script notation with which other
 * tests type such keys.
 */
#include <gtest/gtest.h>

#include "support/harness.hpp"
#include "ui/keys.hpp"

namespace cardoro {
namespace {

TEST(Keys, ExtendedKeysAreCodeZeroAndTheirScanCode) {
  // The length 2 is needed because a plain literal would end at its leading zero. Hex 44 is 68,
  // the scan code of F10.
  EXPECT_EQ(key::F(10), std::string("\0\x44", 2));
  EXPECT_EQ(scan_code_of(key::F(10)), 68);
  EXPECT_EQ(scan_code_of(key::F(1)), 59);
  EXPECT_EQ(scan_code_of(key::Up), 72);
  EXPECT_EQ(scan_code_of(key::Del), 83);
  // Left is code 0 with 75; the letter K is the single character 75.
  EXPECT_TRUE(is_extended(key::Left));
  EXPECT_FALSE(is_extended("K"));
  // A key that is not extended has scan code 0, so "K" is not mistaken for Left although both
  // contain 75.
  EXPECT_EQ(scan_code_of("K"), 0);
}

TEST(Keys, NamesAndCodesForTheKeyTest) {
  const struct {
    std::string text, name, codes;
  } cases[] = {
      {key::F(1), "F1", "code 0, scan 59"},
      {key::F(10), "F10", "code 0, scan 68"},
      {key::Up, "Up", "code 0, scan 72"},
      {key::Ins, "Ins", "code 0, scan 82"},
      {key::Enter, "Enter", "code 13"},
      {key::Esc, "Esc", "code 27"},
      {key::Backspace, "Backspace", "code 8"},
      {"\x82", "é", "code 130"},
      {"a", "a", "code 97"},
      {"\x01", "Ctrl-A", "code 1"},
      {key::Unknown, "unknown key", "code 0, scan 0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(key_name(c.text), c.name);
    EXPECT_EQ(key_codes(c.text), c.codes);
  }
}

TEST(KeyScript, NamedKeysRepeatsAndCp437Characters) {
  const auto keys = testing::parse_keys("Sé{Enter}{Right*3}{F10}{{");
  // S, é, Enter, three times Right, F10 and one brace make 8; "{{" stands for a literal "{".
  ASSERT_EQ(keys.size(), 8u);
  EXPECT_EQ(keys[0], "S");
  EXPECT_EQ(keys[1], "\x82");
  EXPECT_EQ(keys[2], key::Enter);
  EXPECT_EQ(keys[3], key::Right);
  EXPECT_EQ(keys[5], key::Right);
  EXPECT_EQ(keys[6], key::F(10));
  EXPECT_EQ(keys[7], "{");
  EXPECT_THROW(testing::parse_keys("{Nope}"), std::invalid_argument);
  EXPECT_THROW(testing::parse_keys("{Enter"), std::invalid_argument);
}

}  // namespace
}  // namespace cardoro
