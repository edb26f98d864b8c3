/*
 * Checks the category file in both directions: encoding a table gives 450 bytes of blank-padded
 * fields, and decoding those bytes gives the stripped values back. One sample table and its
 * hand-written byte image serve as the reference, so that an error shared by encoder and decoder
 * can't hide. The last test takes the same bytes through the data directory, loading, changing and
 * rewriting one description.
 */
#include "store/category_file.hpp"

#include <gtest/gtest.h>

#include "store_fixture.hpp"
#include "support/harness.hpp"

namespace cardoro {
namespace {

using testing::blanks;
using testing::Harness;
using testing::stop_of;

// Categories 3 to 14 are left unset, and the description of category 15 fills its field exactly,
// leaving no room for padding.
CategoryTable short_table() {
  CategoryTable t;
  t.code(1) = "F";
  t.description(1) = "Family";
  t.code(2) = "W";
  t.description(2) = "Work";
  t.code(15) = "z";
  t.description(15) = "123456789012345";
  return t;
}

// Code and description of category 1, then 2, then twelve unused categories (24 blank fields),
// then category 15.
std::string short_table_bytes() {
  // Each field takes 15 bytes, so category k has its code at (k - 1) * 30 and its description 15
  // bytes later: 30 and 45 for category 2, 420 and 435 for category 15.
  return "F" + blanks(14) + "Family" + blanks(9) + "W" + blanks(14) + "Work" + blanks(11) +
         blanks(24 * 15) + "z" + blanks(14) + "123456789012345";
}

TEST(CategoryFile, IsExactly450BytesEvenWithShortDescriptions) {
  const std::string bytes = encode_category_file(short_table());
  EXPECT_EQ(bytes.size(), 450u);
  EXPECT_EQ(bytes, short_table_bytes());
  EXPECT_EQ(encode_category_file(CategoryTable{}), blanks(450));
}

TEST(CategoryFile, ALongerDescriptionIsCutTo15) {
  CategoryTable t;
  t.description(1) = "Business contacts";
  EXPECT_EQ(encode_category_file(t).substr(15, 15), "Business contac");
}

TEST(CategoryFile, ReadingStripsEachFieldInto30Positions) {
  const CategoryTable t = decode_category_file(short_table_bytes());
  EXPECT_EQ(t.code(1), "F");
  EXPECT_EQ(t.description(1), "Family");
  EXPECT_EQ(t.code(2), "W");
  EXPECT_EQ(t.description(2), "Work");
  for (int k = 3; k <= 14; ++k) {
    EXPECT_EQ(t.code(k), "") << k;  // 15 blanks read as the empty code
    EXPECT_EQ(t.description(k), "") << k;
  }
  EXPECT_EQ(t.code(15), "z");
  EXPECT_EQ(t.description(15), "123456789012345");
}

TEST(CategoryFile, ADescriptionKeepsLeadingBlanksAndACodeIsOneCharacter) {
  std::string bytes = short_table_bytes();
  bytes.replace(15, 15, "  Friends" + blanks(6));
  bytes.replace(30, 15, "WX" + blanks(13));  // more than one character in a code field
  bytes.replace(60, 15, " Q" + blanks(13));  // a blank first byte: no code
  const CategoryTable t = decode_category_file(bytes);
  EXPECT_EQ(t.description(1), "  Friends");
  EXPECT_EQ(t.code(2), "W");
  EXPECT_EQ(t.code(3), "");
}

TEST(CategoryFile, AShortFileIsInputPastEndAndExtraBytesAreIgnored) {
  // 449 is one byte short of a full file and is refused just like an empty one, so a partly filled
  // table is never accepted.
  for (const std::size_t length : {0u, 15u, 449u})
    EXPECT_EQ(stop_of([&] { decode_category_file(short_table_bytes().substr(0, length)); }),
              "Input past end (CATEGORY.ZD0)")
        << length;
  const CategoryTable t = decode_category_file(short_table_bytes() + "\r\nextra");
  EXPECT_EQ(t.description(15), "123456789012345");
}

TEST(CategoryFile, LoadAndWriteGoThroughTheDataDirectory) {
  Harness h;
  EXPECT_EQ(stop_of([&] { load_category_table(h.state); }), "File not found (CATEGORY.ZD0)");
  h.write_file("CATEGORY.ZD0", short_table_bytes());
  load_category_table(h.state);
  EXPECT_EQ(h.state.CategoryTable.description(2), "Work");
  h.state.CategoryTable.description(2) = "Office";
  write_category_file(h.state);
  std::string expected = short_table_bytes();
  // Offset 45 is the description of category 2; comparing the whole file shows that the other
  // fields survive the rewrite.
  expected.replace(45, 15, "Office" + blanks(9));
  EXPECT_EQ(h.file("CATEGORY.ZD0"), expected);
}

}  // namespace
}  // namespace cardoro
