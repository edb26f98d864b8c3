#include "exchange/nearest_letters.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <unordered_map>

#include "text/cp437.hpp"

namespace cardoro {

namespace {

// Letters of the Latin alphabets of Europe that code page 437 lacks, and what a person writing on
// that code page would put instead: the same letter with the accent the code page has where that
// is how the language itself falls back (Hungarian ő as ö, Danish ø as ö), else the bare letter.
// A few typographic marks go to their plain forms. Every result is made of code page 437
// characters.
const std::unordered_map<char32_t, std::string_view>& nearest_table() {
  static const std::unordered_map<char32_t, std::string_view> table = {
      // Latin-1 letters missing from the code page.
      {U'À', "A"},
      {U'Á', "A"},
      {U'Â', "A"},
      {U'Ã', "A"},
      {U'È', "E"},
      {U'Ê', "E"},
      {U'Ë', "E"},
      {U'Ì', "I"},
      {U'Í', "I"},
      {U'Î', "I"},
      {U'Ï', "I"},
      {U'Ð', "D"},
      {U'Ò', "O"},
      {U'Ó', "O"},
      {U'Ô', "O"},
      {U'Õ', "O"},
      {U'Ø', "Ö"},
      {U'Ù', "U"},
      {U'Ú', "U"},
      {U'Û', "U"},
      {U'Ý', "Y"},
      {U'Þ', "Th"},
      {U'ã', "a"},
      {U'ð', "d"},
      {U'õ', "o"},
      {U'ø', "ö"},
      {U'ý', "y"},
      {U'þ', "th"},
      // Latin Extended-A.
      {U'Ā', "A"},
      {U'ā', "a"},
      {U'Ă', "A"},
      {U'ă', "a"},
      {U'Ą', "A"},
      {U'ą', "a"},
      {U'Ć', "C"},
      {U'ć', "c"},
      {U'Ĉ', "C"},
      {U'ĉ', "c"},
      {U'Ċ', "C"},
      {U'ċ', "c"},
      {U'Č', "C"},
      {U'č', "c"},
      {U'Ď', "D"},
      {U'ď', "d"},
      {U'Đ', "D"},
      {U'đ', "d"},
      {U'Ē', "E"},
      {U'ē', "e"},
      {U'Ĕ', "E"},
      {U'ĕ', "e"},
      {U'Ė', "E"},
      {U'ė', "e"},
      {U'Ę', "E"},
      {U'ę', "e"},
      {U'Ě', "E"},
      {U'ě', "e"},
      {U'Ĝ', "G"},
      {U'ĝ', "g"},
      {U'Ğ', "G"},
      {U'ğ', "g"},
      {U'Ġ', "G"},
      {U'ġ', "g"},
      {U'Ģ', "G"},
      {U'ģ', "g"},
      {U'Ĥ', "H"},
      {U'ĥ', "h"},
      {U'Ħ', "H"},
      {U'ħ', "h"},
      {U'Ĩ', "I"},
      {U'ĩ', "i"},
      {U'Ī', "I"},
      {U'ī', "i"},
      {U'Ĭ', "I"},
      {U'ĭ', "i"},
      {U'Į', "I"},
      {U'į', "i"},
      {U'İ', "I"},
      {U'ı', "i"},
      {U'Ĳ', "IJ"},
      {U'ĳ', "ij"},
      {U'Ĵ', "J"},
      {U'ĵ', "j"},
      {U'Ķ', "K"},
      {U'ķ', "k"},
      {U'ĸ', "k"},
      {U'Ĺ', "L"},
      {U'ĺ', "l"},
      {U'Ļ', "L"},
      {U'ļ', "l"},
      {U'Ľ', "L"},
      {U'ľ', "l"},
      {U'Ŀ', "L"},
      {U'ŀ', "l"},
      {U'Ł', "L"},
      {U'ł', "l"},
      {U'Ń', "N"},
      {U'ń', "n"},
      {U'Ņ', "N"},
      {U'ņ', "n"},
      {U'Ň', "N"},
      {U'ň', "n"},
      {U'ŉ', "'n"},
      {U'Ŋ', "N"},
      {U'ŋ', "n"},
      {U'Ō', "O"},
      {U'ō', "o"},
      {U'Ŏ', "O"},
      {U'ŏ', "o"},
      {U'Ő', "Ö"},
      {U'ő', "ö"},
      {U'Œ', "OE"},
      {U'œ', "oe"},
      {U'Ŕ', "R"},
      {U'ŕ', "r"},
      {U'Ŗ', "R"},
      {U'ŗ', "r"},
      {U'Ř', "R"},
      {U'ř', "r"},
      {U'Ś', "S"},
      {U'ś', "s"},
      {U'Ŝ', "S"},
      {U'ŝ', "s"},
      {U'Ş', "S"},
      {U'ş', "s"},
      {U'Š', "S"},
      {U'š', "s"},
      {U'Ţ', "T"},
      {U'ţ', "t"},
      {U'Ť', "T"},
      {U'ť', "t"},
      {U'Ŧ', "T"},
      {U'ŧ', "t"},
      {U'Ũ', "U"},
      {U'ũ', "u"},
      {U'Ū', "U"},
      {U'ū', "u"},
      {U'Ŭ', "U"},
      {U'ŭ', "u"},
      {U'Ů', "U"},
      {U'ů', "u"},
      {U'Ű', "Ü"},
      {U'ű', "ü"},
      {U'Ų', "U"},
      {U'ų', "u"},
      {U'Ŵ', "W"},
      {U'ŵ', "w"},
      {U'Ŷ', "Y"},
      {U'ŷ', "y"},
      {U'Ÿ', "Y"},
      {U'Ź', "Z"},
      {U'ź', "z"},
      {U'Ż', "Z"},
      {U'ż', "z"},
      {U'Ž', "Z"},
      {U'ž', "z"},
      {U'ſ', "s"},
      // Romanian with the comma below, and the capital sharp s.
      {U'Ș', "S"},
      {U'ș', "s"},
      {U'Ț', "T"},
      {U'ț', "t"},
      {U'ẞ', "SS"},
      // Typographic quotes, dashes, the ellipsis and the bullet.
      {U'‘', "'"},
      {U'’', "'"},
      {U'‚', "'"},
      {U'‛', "'"},
      {U'′', "'"},
      {U'“', "\""},
      {U'”', "\""},
      {U'„', "\""},
      {U'‟', "\""},
      {U'″', "\""},
      {U'‐', "-"},
      {U'‑', "-"},
      {U'‒', "-"},
      {U'–', "-"},
      {U'—', "-"},
      {U'―', "-"},
      {U'−', "-"},
      {U'…', "..."},
      {U'•', "∙"},
  };
  return table;
}

// A letter and a combining accent that together make a letter the code page has (or, for the
// double acute, one the table above brings to it).
char32_t composed(char32_t letter, char32_t accent) {
  struct Composition {
    char32_t letter, accent, result;
  };
  static constexpr Composition kCompositions[] = {
      {U'a', 0x300, U'à'}, {U'e', 0x300, U'è'}, {U'i', 0x300, U'ì'}, {U'o', 0x300, U'ò'},
      {U'u', 0x300, U'ù'}, {U'a', 0x301, U'á'}, {U'e', 0x301, U'é'}, {U'E', 0x301, U'É'},
      {U'i', 0x301, U'í'}, {U'o', 0x301, U'ó'}, {U'u', 0x301, U'ú'}, {U'a', 0x302, U'â'},
      {U'e', 0x302, U'ê'}, {U'i', 0x302, U'î'}, {U'o', 0x302, U'ô'}, {U'u', 0x302, U'û'},
      {U'n', 0x303, U'ñ'}, {U'N', 0x303, U'Ñ'}, {U'a', 0x308, U'ä'}, {U'A', 0x308, U'Ä'},
      {U'e', 0x308, U'ë'}, {U'i', 0x308, U'ï'}, {U'o', 0x308, U'ö'}, {U'O', 0x308, U'Ö'},
      {U'u', 0x308, U'ü'}, {U'U', 0x308, U'Ü'}, {U'y', 0x308, U'ÿ'}, {U'a', 0x30A, U'å'},
      {U'A', 0x30A, U'Å'}, {U'o', 0x30B, U'ő'}, {U'O', 0x30B, U'Ő'}, {U'u', 0x30B, U'ű'},
      {U'U', 0x30B, U'Ű'}, {U'c', 0x327, U'ç'}, {U'C', 0x327, U'Ç'},
  };
  for (const Composition& c : kCompositions)
    if (c.letter == letter && c.accent == accent) return c.result;
  return 0;
}

bool is_combining_accent(char32_t c) {
  return c >= 0x300 && c <= 0x36F;
}

bool is_blank(char32_t c) {
  return c == '\t' || c == '\n' || c == '\r' || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

bool is_invisible(char32_t c) {
  return c == 0xAD || (c >= 0x200B && c <= 0x200D) || c == 0x2060 || c == 0xFEFF;
}

// The code page byte of a character that the screen shows as the character itself: not the
// control range, whose glyphs would reach the screen as controls, nor byte 255, a second blank.
std::optional<char> safe_byte(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return static_cast<char>(c);
  const auto byte = unicode_to_cp437(c);
  if (!byte || *byte < 0x80 || *byte == 0xFF) return std::nullopt;
  return static_cast<char>(*byte);
}

std::string code_name(char32_t c) {
  char text[32];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

void note(Replacements* replaced, Replacement replacement) {
  if (!replaced) return;
  std::vector<Replacement>& noted = replaced->noted;
  if (std::find(noted.begin(), noted.end(), replacement) != noted.end()) return;
  if (noted.size() < max_noted_replacements)
    noted.push_back(std::move(replacement));
  else
    ++replaced->others;
}

std::string utf8_of(char32_t c) {
  std::string text;
  append_utf8(text, c);
  return text;
}

}  // namespace

std::string to_cp437(std::string_view utf8, Replacements* replaced) {
  std::string out;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t c = next_utf8(utf8, pos);
    std::string from = utf8_of(c);
    // A letter written as the bare letter and a combining accent.
    std::size_t after = pos;
    if (after < utf8.size()) {
      const char32_t accent = next_utf8(utf8, after);
      if (is_combining_accent(accent)) {
        pos = after;
        if (const char32_t letter = composed(c, accent)) {
          c = letter;
        } else {
          from += utf8_of(accent);
          // The accent is dropped; the bare letter goes on below.
          if (safe_byte(c)) {
            out += *safe_byte(c);
            note(replaced, {from, utf8_of(c)});
            continue;
          }
        }
      }
    }
    if (is_combining_accent(c) || is_invisible(c)) continue;
    if (is_blank(c)) {
      out += ' ';
    } else if (const auto byte = safe_byte(c)) {
      out += *byte;
    } else if (const auto nearest = nearest_table().find(c); nearest != nearest_table().end()) {
      out += utf8_to_cp437(nearest->second);
      note(replaced, {utf8_of(c), std::string(nearest->second)});
    } else {
      out += '?';
      note(replaced, {code_name(c), "?"});
    }
  }
  return out;
}

}  // namespace cardoro
