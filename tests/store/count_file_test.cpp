/*
 * Checks how the record count travels between a number and its text file. Encoding is plain digits
 * and a line end, while decoding is lenient about blanks, fractions and trailing text but stops on
 * a missing number, a value outside 0..100, or a count not finished within the first 4096 bytes.
 * The file tests then load and rewrite the count, with and without a full disk.
 */
#include "store/count_file.hpp"

#include <gtest/gtest.h>

#include "store_fixture.hpp"
#include "support/fault_hooks.hpp"
#include "support/harness.hpp"

namespace cardoro {
namespace {

using testing::blanks;
using testing::Harness;
using testing::stop_of;

TEST(CountFile, IsTheDigitsThenCarriageReturnAndLineFeed) {
  EXPECT_EQ(encode_count_file(57), "57\r\n");
  EXPECT_EQ(encode_count_file(0), "0\r\n");
  EXPECT_EQ(encode_count_file(100), "100\r\n");
}

TEST(CountFile, IsReadAsADecimalNumberAndRounded) {
  // Line ends before the number are skipped and letters after it ignored. The fraction is rounded
  // before the range matters: -0.4 becomes 0 and is accepted, though it lies below 0.
  const struct {
    std::string bytes;
    int expected;
  } cases[] = {
      {"57\r\n", 57}, {"0\r\n", 0},    {"100", 100},       {" 3 \r\n", 3},  {"99.5\r\n", 100},
      {"2.4\r\n", 2}, {"7abc\r\n", 7}, {"\r\n12\r\n", 12}, {"-0.4\r\n", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(decode_count_file(c.bytes), c.expected) << c.bytes;
}

// Only the first 4096 bytes are used: a count that ends within them reads as it is.
TEST(CountFile, ALongerFileReadsAsItsFirst4096Bytes) {
  EXPECT_EQ(decode_count_file("57\r\n" + std::string(10000, 'x')), 57);
  // The digit is at offset 4094 and the carriage return at 4095, the last byte used, so the number
  // is seen to end.
  EXPECT_EQ(decode_count_file(blanks(4094) + "7\r\n" + blanks(10000)), 7);
  EXPECT_EQ(decode_count_file(blanks(4095) + "7"), 7);  // the file ends at the bound
}

TEST(CountFile, ACountThatCannotBeTrustedStops) {
  // Line ends alone count as no input at all, whereas blanks or letters are input without a
  // number; hence the two different messages.
  const struct {
    std::string bytes, message;
  } cases[] = {
      {"", "Input past end (COUNT.ZD0)"},
      {"\r\n", "Input past end (COUNT.ZD0)"},
      {"abc\r\n", "No record count (COUNT.ZD0)"},
      {"  \r\n", "No record count (COUNT.ZD0)"},
      {"101\r\n", "Record count outside 0..100 (COUNT.ZD0)"},
      {"100.5\r\n", "Record count outside 0..100 (COUNT.ZD0)"},
      {"-1\r\n", "Record count outside 0..100 (COUNT.ZD0)"},
      {"99999999999999999999999\r\n", "Record count outside 0..100 (COUNT.ZD0)"},
      {"abc" + blanks(10000), "No record count (COUNT.ZD0)"},
      // A count that the first 4096 bytes do not end: what follows them is never read.
      {blanks(10000) + "5\r\n", "Record count past the first 4096 bytes (COUNT.ZD0)"},
      {std::string(5000, '\n') + "5\r\n", "Record count past the first 4096 bytes (COUNT.ZD0)"},
      {blanks(4095) + "12\r\n", "Record count past the first 4096 bytes (COUNT.ZD0)"},
  };
  // In the case of 4095 blanks and "12", the bound falls between the digits. Taking the bytes up
  // to it would give a plausible but wrong count of 1.
  for (const auto& c : cases)
    EXPECT_EQ(stop_of([&] { decode_count_file(c.bytes); }), c.message) << c.bytes;
}

TEST(CountFile, LoadAndWriteGoThroughTheDataDirectory) {
  Harness h;
  EXPECT_EQ(stop_of([&] { load_record_count(h.state); }), "File not found (COUNT.ZD0)");
  h.write_file("COUNT.ZD0", "42\r\n");
  load_record_count(h.state);
  EXPECT_EQ(h.state.RecordCount, 42);
  h.state.RecordCount = 43;
  write_count_file(h.state);
  EXPECT_EQ(h.file("COUNT.ZD0"), "43\r\n");
}

TEST(CountFile, AFailedRewriteKeepsTheOldCount) {
  Harness h;
  h.write_file("COUNT.ZD0", "42\r\n");
  // The hook fails the first write, so the new digits don't reach the disk and the old file has to
  // remain readable.
  h.data_dir().set_fault_hook(testing::fail_nth(FileOp::Write, 1, ENOSPC));
  h.state.RecordCount = 43;
  EXPECT_EQ(stop_of([&] { write_count_file(h.state); }), "Disk full (COUNT.ZD0)");
  EXPECT_EQ(h.file("COUNT.ZD0"), "42\r\n");
}

}  // namespace
}  // namespace cardoro
