/*
 * Converts text between code page 437 bytes and Unicode, with one 256-entry glyph table behind
 * both directions. Going out, each byte is looked up in the table and its code point written as
 * UTF-8, with runs of printable ASCII copied unchanged. Coming in, UTF-8 is decoded one character
 * at a time and each code point is looked up in a reverse map built from the same table. Malformed
 * input decodes to U+FFFD, which has no byte, so it ends as the caller's replacement character.
 */
#include "text/cp437.hpp"

#include <unordered_map>

#include "text/byte_words.hpp"

namespace cardoro {

const std::array<char32_t, 256> kCp437Glyphs = [] {
  std::array<char32_t, 256> t{};
  constexpr char32_t low[32] = {0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
                                0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
                                0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
                                0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
  constexpr char32_t high[128] = {
      0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
      0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
      0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
      0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
      0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
      0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
      0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
      0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
      0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
      0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
      0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
      0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
      0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
      0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
      0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
      0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
  };
  // The loops leave no gap: 0 to 31 from low, 32 to 126 as themselves, 127 on its own, and 128
  // upwards from high. Byte 0xE1 takes high[97], which is U+00DF.
  for (int i = 0; i < 32; ++i) t[i] = low[i];
  for (int i = 32; i < 127; ++i) t[i] = static_cast<char32_t>(i);
  t[127] = 0x2302;
  for (int i = 0; i < 128; ++i) t[128 + i] = high[i];
  return t;
}();

const std::array<char, 256> kCp437AsciiLookAlikes = [] {
  std::array<char, 256> t{};
  // Position is the byte value, so one character added or dropped shifts the look-alike of every
  // byte after it; the arrays have no stated size that would catch this.
  constexpr char low[] = " oo*****#o#mfdd*><|!PS_|^v><L-^v";
  constexpr char high[] =
      "CueaaaaceeeiiiAA"
      "EaAooouuyOUcLYPf"
      "aiounNao?--%%!<>"
      "###|++++++|+++++"
      "++++-+++++++++=+"
      "++++++++++++####"
      "aBGpSsutFTOd8fen"
      "=+><()/~o..vn2# ";
  for (int i = 0; i < 32; ++i) t[i] = low[i];
  for (int i = 32; i < 127; ++i) t[i] = static_cast<char>(i);
  t[127] = '^';
  for (int i = 0; i < 128; ++i) t[128 + i] = high[i];
  return t;
}();

// Control characters have no byte here: byte 10 has the glyph U+25D9, so U+000A itself finds
// nothing.
std::optional<std::uint8_t> unicode_to_cp437(char32_t code_point) {
  // Built on the first call and only read afterwards.
  static const std::unordered_map<char32_t, std::uint8_t> reverse = [] {
    std::unordered_map<char32_t, std::uint8_t> m;
    // Byte 0 shares the blank's glyph; a blank is always byte 32.
    for (int b = 1; b < 256; ++b) m.emplace(kCp437Glyphs[b], static_cast<std::uint8_t>(b));
    m[0x0020] = 0x20;
    // These variants do not survive a round trip: U+03B2 becomes byte 0xE1, which converts back to
    // U+00DF.
    m[0x03B2] = 0xE1;  // Greek beta drawn as the sharp s
    m[0x03BC] = 0xE6;  // Greek mu as the micro sign
    m[0x2126] = 0xEA;  // ohm sign as omega
    m[0x2205] = 0xED;  // empty set as phi
    m[0x2208] = 0xEE;  // element of as epsilon
    m[0x2211] = 0xE4;  // n-ary sum as sigma
    m[0x220F] = 0xE3;  // n-ary product as pi
    return m;
  }();
  const auto it = reverse.find(code_point);
  if (it == reverse.end()) return std::nullopt;
  return it->second;
}

// The caller must pass a valid code point, as surrogates and values above U+10FFFF are not
// checked. U+263A takes the three-byte branch and gives E2 98 BA.
void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string cp437_to_utf8(std::string_view cp437_text) {
  std::string out;
  append_cp437_as_utf8(out, cp437_text);
  return out;
}

void append_cp437_as_utf8(std::string& out, std::string_view cp437_text) {
  // Bytes from 0x80 up fail this whether char is signed (negative) or unsigned (above 0x7E).
  const auto printable_ascii = [](char ch) { return ch >= 0x20 && ch < 0x7F; };
  const auto all_printable_ascii = [](std::uint64_t word) {
    // has_byte_below ignores bytes with the top bit set, so those need the second test.
    return !has_byte_below(word, 0x20) && (word & repeated_byte(0x80)) == 0 &&
           !has_byte(word, 0x7F);
  };
  for (std::size_t i = 0; i < cp437_text.size();) {
    // Printable ASCII stands for itself, so a run of it goes over whole, found eight bytes at a
    // time.
    std::size_t end = i;
    // Stops at the first word holding some other byte, or with fewer than eight bytes left; the
    // byte loop then finds the exact end of the run.
    while (end + kWordBytes <= cp437_text.size() && all_printable_ascii(word_at(cp437_text, end)))
      end += kWordBytes;
    while (end < cp437_text.size() && printable_ascii(cp437_text[end])) ++end;
    out.append(cp437_text.substr(i, end - i));
    if (end == cp437_text.size()) break;
    append_utf8(out, cp437_to_unicode(static_cast<std::uint8_t>(cp437_text[end])));
    i = end + 1;
  }
}

// `pos` must be inside the text. It moves forward on every path, so a loop over the text always
// ends.
char32_t next_utf8(std::string_view s, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(pos);
  int length = 0;
  char32_t cp = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    cp = lead & 0x07;
  } else {
    ++pos;
    return 0xFFFD;
  }
  // A sequence cut off by the end of the text gives up only its lead byte, so a final E2 98 yields
  // two U+FFFD.
  if (pos + length > s.size()) {
    ++pos;
    return 0xFFFD;
  }
  for (int i = 1; i < length; ++i) {
    const unsigned char c = byte(pos + i);
    if ((c & 0xC0) != 0x80) {
      // Only the lead byte is skipped, so the byte that broke the sequence is read afresh: C3 41
      // gives U+FFFD and then "A".
      ++pos;
      return 0xFFFD;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  // Indexed by sequence length, this rejects overlong forms: C0 80 decodes to 0, below the 0x80 a
  // two-byte sequence must reach. Here the whole sequence is consumed and gives a single U+FFFD.
  constexpr char32_t smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  pos += length;
  if (cp < smallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  return cp;
}

// Line ends become `missing` too, so text of several lines has to be split before it comes here.
std::string utf8_to_cp437(std::string_view utf8, char missing) {
  std::string out;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const auto byte = unicode_to_cp437(next_utf8(utf8, pos));
    out += byte ? static_cast<char>(*byte) : missing;
  }
  return out;
}

}  // namespace cardoro
