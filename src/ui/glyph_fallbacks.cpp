/*
 * Picks a curses character for a code page 437 byte in two steps: line_drawing offers a terminal
 * shape, and when it returns 0 the look-alike table supplies a plain character. The result is
 * passed on as a bare 32-bit number.
 */
#include "ui/glyph_fallbacks.hpp"

// The program's own headers come before curses, whose macros would clash.
#include "text/cp437.hpp"

// Must precede the include, where the header checks it before declaring its wide-character
// functions.
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

namespace cardoro {

namespace {

// The result travels as a std::uint32_t, so a wider chtype could lose bits on the way.
static_assert(sizeof(chtype) <= sizeof(std::uint32_t));

// Line-drawing characters that a terminal without UTF-8 can still draw.
chtype line_drawing(std::uint8_t byte) {
  // Single, double and mixed lines share one shape, as curses' basic set has only single ones: 179
  // and 186 both become ACS_VLINE.
  switch (byte) {
    case 179:
    case 186:
      return ACS_VLINE;
    case 196:
    case 205:
      return ACS_HLINE;
    case 180:
    case 181:
    case 182:
    case 185:
      return ACS_RTEE;
    case 195:
    case 198:
    case 199:
    case 204:
      return ACS_LTEE;
    case 193:
    case 202:
    case 207:
    case 208:
      return ACS_BTEE;
    case 194:
    case 203:
    case 209:
    case 210:
      return ACS_TTEE;
    case 197:
    case 206:
    case 215:
    case 216:
      return ACS_PLUS;
    case 191:
    case 183:
    case 184:
    case 187:
      return ACS_URCORNER;
    case 192:
    case 200:
    case 211:
    case 212:
      return ACS_LLCORNER;
    case 217:
    case 188:
    case 189:
    case 190:
      return ACS_LRCORNER;
    case 218:
    case 201:
    case 213:
    case 214:
      return ACS_ULCORNER;
    // The three shades of grey become one checkerboard.
    case 176:
    case 177:
    case 178:
      return ACS_CKBOARD;
    case 219:
      return ACS_BLOCK;
    case 24:
    case 30:
      return ACS_UARROW;
    case 25:
    case 31:
      return ACS_DARROW;
    case 26:
    case 16:
      return ACS_RARROW;
    case 27:
    case 17:
      return ACS_LARROW;
    case 248:
      return ACS_DEGREE;
    case 241:
      return ACS_PLMINUS;
    case 242:
      return ACS_GEQUAL;
    case 243:
      return ACS_LEQUAL;
    case 227:
      return ACS_PI;
    case 156:
      return ACS_STERLING;
    case 250:
    case 249:
    case 7:
      return ACS_BULLET;
    case 4:
      return ACS_DIAMOND;
    default:
      // Means no shape, which sends the caller to the table.
      return 0;
  }
}

}  // namespace

std::uint32_t glyph_without_utf8(std::uint8_t byte) {
  chtype shape = line_drawing(byte);
  // The cast keeps a negative char from spreading its sign into the attribute bits of the chtype.
  if (shape == 0) shape = static_cast<unsigned char>(kCp437AsciiLookAlikes[byte]);
  return shape;
}

}  // namespace cardoro
