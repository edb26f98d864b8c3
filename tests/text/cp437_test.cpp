#include <gtest/gtest.h>

#include <set>

#include "text/cp437.hpp"

namespace cardoro {
namespace {

TEST(Cp437, EveryByteHasAVisibleGlyphOutsideTheControlRanges) {
  std::set<char32_t> seen;
  for (int b = 0; b < 256; ++b) {
    const char32_t g = cp437_to_unicode(static_cast<std::uint8_t>(b));
    EXPECT_FALSE(g < 0x20 || (g >= 0x7F && g <= 0x9F)) << "byte " << b;
    seen.insert(g);
  }
  // Byte 0 and the blank share a glyph; every other byte has its own.
  EXPECT_EQ(seen.size(), 255u);
}

// Runs of printable ASCII are found eight bytes at a time: every byte, at every place of a run,
// converts as it does alone.
TEST(Cp437, EveryByteConvertsAsItDoesAloneAtEveryPlaceOfALongRun) {
  constexpr std::size_t kRun = 17;
  for (int b = 0; b < 256; ++b)
    for (std::size_t at = 0; at < kRun; ++at) {
      std::string text(kRun, 'a');
      text[at] = static_cast<char>(b);
      const std::string expected = std::string(at, 'a') +
                                   cp437_to_utf8(std::string(1, static_cast<char>(b))) +
                                   std::string(kRun - 1 - at, 'a');
      ASSERT_EQ(cp437_to_utf8(text), expected) << "byte " << b << " at " << at;
    }
}

TEST(Cp437, GlyphsThatTheScreensRelyOn) {
  const std::pair<int, char32_t> cases[] = {
      {179, U'│'}, {193, U'┴'}, {194, U'┬'}, {196, U'─'}, {24, U'↑'},       {25, U'↓'}, {27, U'←'},
      {4, U'♦'},   {130, U'é'}, {225, U'ß'}, {127, U'⌂'}, {255, U'\u00A0'}, {65, U'A'}, {29, U'↔'},
  };
  for (const auto& [byte, glyph] : cases)
    EXPECT_EQ(cp437_to_unicode(static_cast<std::uint8_t>(byte)), glyph) << byte;
}

TEST(Cp437, UnicodeMapsBackToItsByte) {
  for (int b = 1; b < 256; ++b) {
    const auto back = unicode_to_cp437(cp437_to_unicode(static_cast<std::uint8_t>(b)));
    ASSERT_TRUE(back.has_value()) << b;
    EXPECT_EQ(*back, b);
  }
  EXPECT_EQ(unicode_to_cp437(U' '), 32);
  EXPECT_EQ(unicode_to_cp437(U'β'), 225);
  EXPECT_FALSE(unicode_to_cp437(U'ł').has_value());
  EXPECT_FALSE(unicode_to_cp437(U'€').has_value());
}

TEST(Cp437, Utf8RoundTripAndMalformedInput) {
  EXPECT_EQ(cp437_to_utf8("caf\x82"), "café");
  EXPECT_EQ(utf8_to_cp437("café"), "caf\x82");
  EXPECT_EQ(utf8_to_cp437("a€b"), "a?b");
  // A lone continuation byte, a cut sequence and an overlong form each count as one unknown.
  EXPECT_EQ(utf8_to_cp437("\x80x"), "?x");
  EXPECT_EQ(utf8_to_cp437("x\xC3"), "x?");
  EXPECT_EQ(utf8_to_cp437("\xC0\xAF"), "?");
}

TEST(Cp437, AsciiLookAlikesArePrintable) {
  for (int b = 0; b < 256; ++b) {
    const char c = kCp437AsciiLookAlikes[b];
    EXPECT_TRUE(c >= 32 && c < 127) << b;
  }
  EXPECT_EQ(kCp437AsciiLookAlikes[130], 'e');
  EXPECT_EQ(kCp437AsciiLookAlikes[196], '-');
}

}  // namespace
}  // namespace cardoro
