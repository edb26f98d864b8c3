// What a terminal whose locale cannot show the code page 437 glyphs draws for each byte: the
// terminal's line drawing where it has the shape, a plain look-alike otherwise.
#pragma once

#include <cstdint>

namespace cardoro {

// The curses character (a chtype) for `byte`. Curses must have taken the terminal: the
// line-drawing characters are known only then.
std::uint32_t glyph_without_utf8(std::uint8_t byte);

}  // namespace cardoro
