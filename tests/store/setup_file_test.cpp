/*
 * Checks the settings file in both directions: eight numbers are written as one line, and reading
 * accepts looser forms, brings values into range and stops when numbers are missing or lie too far
 * into the file. Most tests work on byte strings alone, comparing whole tables of inputs through
 * values_of. The last one goes through the data directory and the shared state.
 */
#include "store/setup_file.hpp"

#include <gtest/gtest.h>

#include "store_fixture.hpp"
#include "support/harness.hpp"

namespace cardoro {
namespace {

using testing::blanks;
using testing::Harness;
using testing::stop_of;

// Each value is within its range and the two colours differ, so decoding the encoded form gives
// the same settings back.
SetupSettings usual_settings() {
  SetupSettings s;
  s.foreground_color = 7;
  s.background_color = 1;
  s.page_eject = 0;
  s.label_width_choice = 3;
  s.setup_left_margin = 1;
  s.text_column_width = 40;
  s.column_spacing = 4;
  s.text_lines_per_page = 48;
  return s;
}

// The order is that of the numbers in the file; the tables below compare by position, so a swap
// here would check the wrong fields.
std::vector<int> values_of(const SetupSettings& s) {
  return {s.foreground_color,  s.background_color,  s.page_eject,     s.label_width_choice,
          s.setup_left_margin, s.text_column_width, s.column_spacing, s.text_lines_per_page};
}

TEST(SetupFile, IsEightNumbersJoinedByCommasThenCarriageReturnAndLineFeed) {
  const std::string bytes = encode_setup_file(usual_settings());
  EXPECT_EQ(bytes, "7,1,0,3,1,40,4,48\r\n");
  // Ten digits and seven commas make 17, and the line end adds 2.
  EXPECT_EQ(bytes.size(), 17u + 2u);
  SetupSettings wide = usual_settings();
  // Numbers are written at their own length, without padding, so the line grows with them.
  wide.foreground_color = 15;
  wide.page_eject = 255;
  wide.setup_left_margin = 99;
  wide.text_lines_per_page = 80;
  EXPECT_EQ(encode_setup_file(wide), "15,1,255,3,99,40,4,80\r\n");
}

TEST(SetupFile, ReadsTheEightNumbersInOrder) {
  const struct {
    std::string bytes;
    std::vector<int> expected;
  } cases[] = {
      {"7,1,0,3,1,40,4,48\r\n", {7, 1, 0, 3, 1, 40, 4, 48}},
      {"7,1,0,3,1,40,4,48", {7, 1, 0, 3, 1, 40, 4, 48}},
      {" 7, 1, 12, 3, 1, 40, 4, 48 \r\n", {7, 1, 12, 3, 1, 40, 4, 48}},
      {"7\r\n1\r\n0\r\n3\r\n1\r\n40\r\n4\r\n48\r\n", {7, 1, 0, 3, 1, 40, 4, 48}},
      {"6.5,1.4,0,2.5,1,40,4,48\r\n", {7, 1, 0, 3, 1, 40, 4, 48}},  // rounded, halves up
      {"7,1,0,3,1,40,4,48,99\r\n", {7, 1, 0, 3, 1, 40, 4, 48}},     // a ninth is ignored
      // Only the first 4096 bytes are used: eight numbers that end within them are read.
      {"7,1,0,3,1,40,4,48\r\n" + blanks(10000), {7, 1, 0, 3, 1, 40, 4, 48}},
      {blanks(4077) + "7,1,0,3,1,40,4,48\r\n" + "9,9", {7, 1, 0, 3, 1, 40, 4, 48}},
  };
  // In the last case 4077 blanks and the 19 bytes of the line end exactly at byte 4096, so the
  // "9,9" after them is never used.
  for (const auto& c : cases)
    EXPECT_EQ(values_of(decode_setup_file(c.bytes)), c.expected) << c.bytes;
}

// Too few numbers stop the load rather than being filled in with defaults. An empty item between
// two commas is different: it counts as a number and reads as 0, as the range test below shows.
TEST(SetupFile, FewerThanEightNumbersIsInputPastEnd) {
  for (const char* bytes : {"", "\r\n", "7,1,0,3,1,40,4\r\n", "7\r\n1\r\n"})
    EXPECT_EQ(stop_of([&] { decode_setup_file(bytes); }), "Input past end (SETUP.ZD0)") << bytes;
}

// With 4080 blanks only 16 bytes of the line fit, ending in the 4 of 48. Stopping keeps that 4
// from being taken for the whole number.
TEST(SetupFile, EightNumbersThatDoNotEndWithinTheFirst4096BytesStop) {
  const std::string settings = "7,1,0,3,1,40,4,48\r\n";
  for (const std::string& bytes : {
           std::string(5000, '\n') + settings,  // all of them past the bound
           blanks(4090) + settings,             // the fourth to the eighth past it
           blanks(4080) + settings,             // the eighth cut by it: 4 of 48
       })
    EXPECT_EQ(stop_of([&] { decode_setup_file(bytes); }),
              "Settings past the first 4096 bytes (SETUP.ZD0)")
        << bytes.size() << " bytes";
}

// The cases show the limits: foreground 0 to 15, background up to 7, page eject 0 to 255, label
// width 1 to 6, left margin 1 to 99, column width 30 to 60, spacing 2 to 30, and lines per page 8
// to 80 in steps of 8. In "7,9" the background first drops to 7, which then equals the foreground
// and turns that into 0.
TEST(SetupFile, ValuesOutsideTheirRangesAreBroughtBackIntoThem) {
  const struct {
    std::string bytes;
    std::vector<int> expected;
  } cases[] = {
      {"99,1,0,3,1,40,4,48", {15, 1, 0, 3, 1, 40, 4, 48}},
      {"-4,1,0,3,1,40,4,48", {0, 1, 0, 3, 1, 40, 4, 48}},
      {"7,9,0,3,1,40,4,48", {0, 7, 0, 3, 1, 40, 4, 48}},  // 7 on 7 would hide the text
      {"7,1,300,3,1,40,4,48", {7, 1, 255, 3, 1, 40, 4, 48}},
      {"7,1,-1,3,1,40,4,48", {7, 1, 0, 3, 1, 40, 4, 48}},
      {"7,1,0,9,1,40,4,48", {7, 1, 0, 6, 1, 40, 4, 48}},
      {"7,1,0,0,1,40,4,48", {7, 1, 0, 1, 1, 40, 4, 48}},
      {"7,1,0,3,0,40,4,48", {7, 1, 0, 3, 1, 40, 4, 48}},
      {"7,1,0,3,-5,40,4,48", {7, 1, 0, 3, 1, 40, 4, 48}},
      {"7,1,0,3,150,40,4,48", {7, 1, 0, 3, 99, 40, 4, 48}},
      {"7,1,0,3,1,25,4,48", {7, 1, 0, 3, 1, 30, 4, 48}},
      {"7,1,0,3,1,70,4,48", {7, 1, 0, 3, 1, 60, 4, 48}},
      {"7,1,0,3,1,40,1,48", {7, 1, 0, 3, 1, 40, 2, 48}},
      {"7,1,0,3,1,40,31,48", {7, 1, 0, 3, 1, 40, 30, 48}},
      {"7,1,0,3,1,40,4,0", {7, 1, 0, 3, 1, 40, 4, 8}},
      {"7,1,0,3,1,40,4,50", {7, 1, 0, 3, 1, 40, 4, 48}},  // down to a multiple of 8
      {"7,1,0,3,1,40,4,85", {7, 1, 0, 3, 1, 40, 4, 80}},
      {"7,1,0,3,1,40,4,15", {7, 1, 0, 3, 1, 40, 4, 8}},
      {"abc,1,0,3,1,40,4,48", {0, 1, 0, 3, 1, 40, 4, 48}},  // junk reads as 0
      {"7,1,,3,1,40,4,48", {7, 1, 0, 3, 1, 40, 4, 48}},
      {"99999999999999999999,1,0,3,1,40,4,48", {15, 1, 0, 3, 1, 40, 4, 48}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(values_of(decode_setup_file(c.bytes)), c.expected) << c.bytes;
}

// Only the foreground gives way: it becomes 15 on backgrounds 0 and 1, and 0 on 7. The comparison
// comes after both values are in range.
TEST(SetupFile, AForegroundEqualToTheBackgroundBecomesAContrastingOne) {
  const struct {
    std::string bytes;
    int foreground, background;
  } cases[] = {
      {"1,1,0,3,1,40,4,48", 15, 1},
      {"0,0,0,3,1,40,4,48", 15, 0},
      {"7,7,0,3,1,40,4,48", 0, 7},
      {"20,7,0,3,1,40,4,48", 15, 7},  // 20 is brought to 15 first; 15 on 7 is readable
  };
  for (const auto& c : cases) {
    const SetupSettings s = decode_setup_file(c.bytes);
    EXPECT_EQ(s.foreground_color, c.foreground) << c.bytes;
    EXPECT_EQ(s.background_color, c.background) << c.bytes;
  }
}

TEST(SetupFile, LoadAndWriteGoThroughTheDataDirectory) {
  Harness h;
  // A missing file stops the load; no settings are made up in its place.
  EXPECT_EQ(stop_of([&] { load_setup_settings(h.state); }), "File not found (SETUP.ZD0)");
  h.write_file("SETUP.ZD0", "7,1,0,3,1,40,4,48\r\n");
  load_setup_settings(h.state);
  EXPECT_EQ(values_of(h.state.SetupSettings), values_of(usual_settings()));
  // 6 is the highest label width allowed. The other seven numbers must come out as they were
  // loaded, which shows that the write takes them all from the state.
  h.state.SetupSettings.label_width_choice = 6;
  write_setup_file(h.state);
  EXPECT_EQ(h.file("SETUP.ZD0"), "7,1,0,6,1,40,4,48\r\n");
}

}  // namespace
}  // namespace cardoro
