// Code page 437, the character set of every text the program holds, and its Unicode glyphs.
//
// One table serves the terminal presenter, the test harness, the help compiler and the exchange
// formats. Every byte, the control range included, has a visible glyph: a byte of a data file can
// never reach the terminal as a control character.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cardoro {

// The Unicode glyph of each byte (byte 0 shows as a blank).
extern const std::array<char32_t, 256> kCp437Glyphs;

// A plain ASCII look-alike of each byte, for terminals whose locale cannot show the glyphs.
extern const std::array<char, 256> kCp437AsciiLookAlikes;

inline char32_t cp437_to_unicode(std::uint8_t byte) {
  return kCp437Glyphs[byte];
}

// The byte whose glyph is this character (a few common variants are accepted too, such as Greek
// beta for the sharp s); nothing when code page 437 lacks it.
std::optional<std::uint8_t> unicode_to_cp437(char32_t code_point);

// UTF-8 helpers.
void append_utf8(std::string& out, char32_t code_point);
std::string cp437_to_utf8(std::string_view cp437_text);
// The same, appended to `out`.
void append_cp437_as_utf8(std::string& out, std::string_view cp437_text);
// Decodes one UTF-8 character at `pos` and advances it; malformed input yields U+FFFD.
char32_t next_utf8(std::string_view utf8, std::size_t& pos);
// Converts UTF-8 text to code page 437; characters without a byte become `missing`.
std::string utf8_to_cp437(std::string_view utf8, char missing = '?');

}  // namespace cardoro
