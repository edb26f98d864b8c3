// A file in another encoding than UTF-8: which files are taken for UTF-16 without being named,
// and the conversion that holds its text to a bound.
#include "exchange/text_encoding.hpp"

#include <gtest/gtest.h>

#include <string>

#include "exchange_fixture.hpp"

namespace cardoro {
namespace {

using testing::utf16;
using namespace std::string_literals;

TEST(TextEncoding, Utf16IsToldByItsByteOrderMarkOrByWhereItsZeroBytesAre) {
  const std::string ascii_line = "First Name,Last Name\r\n";
  const struct {
    const char* what;
    std::string bytes;
    const char* encoding;
  } cases[] = {
      {"a little-endian byte order mark", "\xFF\xFE" + utf16(u"BEGIN:VCARD", true), "UTF-16"},
      {"a big-endian byte order mark", "\xFE\xFF" + utf16(u"BEGIN:VCARD", false), "UTF-16"},
      {"little-endian, its zeros second", utf16(u"First Name,Last Name\r\nZoë,Müller\r\n", true),
       "UTF-16LE"},
      {"big-endian, its zeros first", utf16(u"First Name,Last Name\r\nZoë,Müller\r\n", false),
       "UTF-16BE"},
      // 一 is 4E00: its zero falls in the other half of the unit from the Latin letters' zeros.
      {"a letter whose own zero is on the other side",
       utf16(u"BEGIN:VCARD\r\nVERSION:3.0\r\nN:鈴木;一郎\r\nFN:鈴木 一郎\r\nEND:VCARD\r\n", true),
       "UTF-16LE"},
      {"Cyrillic names between ASCII commas and line ends",
       utf16(u"Имя,Фамилия\r\nИван,Жуков\r\nОля,Ли\r\n", true), "UTF-16LE"},
      {"UTF-8 text", ascii_line + "Zoë,Müller\r\n", ""},
      {"fewer than eight units", utf16(u"FN:Ann\n", true), ""},
      {"an odd number of bytes", utf16(u"First Name,Last Name", true) + "\n", ""},
      {"a unit of two zeros", utf16(u"First Name,Last", true) + "\0\0"s + utf16(u"Name", true), ""},
      {"zeros in both halves",
       "\x7f"
       "ELF\x02\x01\x01\0\x03\0>\0\0\xff\0\xfe\x01\0\0\x10"s,
       ""},
      {"UTF-8 text with a stray zero byte", ascii_line + "Ann,L\0ee\r\n"s, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(apparent_utf16_encoding(c.bytes), c.encoding) << c.what;
}

// TSCII's 0x82 is four Tamil letters, 12 bytes of UTF-8.
TEST(TextEncoding, TheConversionGivesUpOnceTheTextWouldPassTheBound) {
  const std::string tscii(10, '\x82');
  EXPECT_EQ(converted_to_utf8(tscii, "TSCII", "in.csv", 119), std::nullopt);
  const std::optional<std::string> text = converted_to_utf8(tscii, "TSCII", "in.csv", 120);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->size(), 120u);
  EXPECT_EQ(text->substr(0, 12), "\u0BB8\u0BCD\u0BB0\u0BC0");
  // More than one piece of the conversion's buffer, which the bound still holds.
  const std::string koi8(100000, '\xF0');  // П, two bytes each
  EXPECT_EQ(converted_to_utf8(koi8, "KOI8-R", "in.csv", 199999), std::nullopt);
  EXPECT_EQ(converted_to_utf8(koi8, "KOI8-R", "in.csv", 200000)->size(), 200000u);
}

// TSCII writes a vowel sign that comes before its consonant only once it has seen what follows.
TEST(TextEncoding, ALetterTheDecoderHoldsBackAtTheEndIsKept) {
  EXPECT_EQ(converted_to_utf8("\xA6", "TSCII", "in.csv", 100), "\u0BC6");
}

}  // namespace
}  // namespace cardoro
