// The nearest code page 437 text of a character the code page lacks: one table for everything
// that brings text from outside into the names file, an import as much as a typed or pasted key.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace cardoro {

// The UTF-8 text, made of code page 437 characters only, that stands for `c` in the names file:
// a Latin letter with an accent the code page lacks as its base letter with the first of its
// accents that the code page has (ễ as ê, ộ as ô, ł as l), a few letters as their language writes
// them without the accent (ő as ö, ø as ö), Greek and Cyrillic letters transliterated (θ as th,
// ж as zh), typographic quotes and dashes as their plain forms. Nothing for a character without
// a near text (a Chinese character, an emoji). The text may be empty (Cyrillic ь) or longer than
// one character (Þ as Th, щ as shch).
std::optional<std::string_view> nearest_cp437_text(char32_t c);

// The one code page 437 byte a typed character takes: the character's own byte, or the single
// character of its nearest text; nothing when neither is one printable character.
std::optional<std::uint8_t> typed_cp437_byte(char32_t c);

// The letters of modern Greek, with or without their accents (U+0370..U+03FF).
bool is_greek_letter(char32_t c);

}  // namespace cardoro
