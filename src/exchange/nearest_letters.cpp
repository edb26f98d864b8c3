#include "exchange/nearest_letters.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "text/cp437.hpp"
#include "text/nearest_letters.hpp"

namespace cardoro {

namespace {

// A letter and a combining accent that together make a letter the code page has (or, for the
// double acute, one the shared table brings to it).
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
  return (c >= 0x300 && c <= 0x36F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
         (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
         (c >= 0xFE20 && c <= 0xFE2F);
}

bool is_blank(char32_t c) {
  return c == '\t' || c == '\n' || c == '\r' || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// Marks that shape how text is drawn but are no characters of it: the soft hyphen, zero-width
// spaces and joiners, the marks of writing direction, the byte order mark anywhere in the text, and
// the variation selectors that pick a glyph's form (an emoji's colour, a CJK variant).
bool is_invisible(char32_t c) {
  return c == 0xAD || c == 0x034F || c == 0x061C || c == 0x180E || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) ||
         (c >= 0x2066 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFE00 && c <= 0xFE0F) ||
         (c >= 0xE0100 && c <= 0xE01EF);
}

// The code page byte of a character that the screen shows as the character itself: not the
// control range, whose glyphs would reach the screen as controls, nor byte 255, a second blank.
std::optional<char> safe_byte(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return static_cast<char>(c);
  const auto byte = unicode_to_cp437(c);
  if (!byte || *byte < 0x80 || *byte == 0xFF) return std::nullopt;
  return static_cast<char>(*byte);
}

// A Greek letter drawn by the code page itself (α, π, Σ, Ω among them), not as a look-alike.
bool has_own_glyph(char32_t c) {
  const auto byte = unicode_to_cp437(c);
  return byte && cp437_to_unicode(*byte) == c;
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

bool is_capital(char32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 0x391 && c <= 0x3AB) || (c >= 0x386 && c <= 0x38F) ||
         (c >= 0x400 && c <= 0x42F);
}

std::string all_capitals(std::string_view text) {
  std::string out(text);
  for (char& ch : out)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return out;
}

class Converter {
 public:
  Converter(std::string_view utf8, Replacements* replaced) : replaced_(replaced) {
    std::size_t pos = 0;
    while (pos < utf8.size()) text_.push_back(next_utf8(utf8, pos));
  }

  std::string run() {
    while (at_ < text_.size()) {
      if (is_greek_letter(text_[at_]) && greek_word_needs_latin()) {
        greek_word();
      } else {
        character();
      }
    }
    return std::move(out_);
  }

 private:
  char32_t ahead(std::size_t n) const { return at_ + n < text_.size() ? text_[at_ + n] : 0; }

  // A word of Greek letters that are all the code page's own (a lone π or Ω, as a symbol) stays
  // as it is; a word with any other Greek letter is transliterated whole, so that a name never
  // comes out half Greek and half Latin.
  bool greek_word_needs_latin() const {
    for (std::size_t i = at_;
         i < text_.size() && (is_greek_letter(text_[i]) || is_combining_accent(text_[i])); ++i)
      if (is_greek_letter(text_[i]) && !has_own_glyph(text_[i]) && nearest_cp437_text(text_[i]))
        return true;
    return false;
  }

  void greek_word() {
    while (at_ < text_.size() && (is_greek_letter(text_[at_]) || is_combining_accent(text_[at_]))) {
      const char32_t c = text_[at_];
      if (is_combining_accent(c)) {
        ++at_;
        continue;
      }
      // ELOT 743 writes the pair ου as ou, where the letters one by one would give oy.
      const char32_t next = ahead(1);
      const bool omicron = c == U'ο' || c == U'Ο' || c == U'ό' || c == U'Ό';
      const bool upsilon = next == U'υ' || next == U'Υ' || next == U'ύ' || next == U'Ύ';
      if (omicron && upsilon) {
        const bool capital = is_capital(c), second_capital = is_capital(next);
        std::string latin = capital ? "O" : "o";
        latin += second_capital ? "U" : "u";
        note(replaced_, {utf8_of(c) + utf8_of(next), latin});
        out_ += latin;
        at_ += 2;
        continue;
      }
      transliterated(c);
    }
  }

  // A capital whose Latin has several letters is all capitals inside a word of capitals
  // ("ЖУКОВ" as ZHUKOV), and a capital with small letters after ("Жуков" as Zhukov).
  void transliterated(char32_t c) {
    const auto nearest = nearest_cp437_text(c);
    if (!nearest) {
      character();
      return;
    }
    std::string latin(*nearest);
    if (latin.size() > 1 && is_capital(c) && is_capital(ahead(1))) latin = all_capitals(latin);
    note(replaced_, {utf8_of(c), latin.empty() ? "nothing" : latin});
    out_ += utf8_to_cp437(latin);
    ++at_;
  }

  void character() {
    const char32_t c = text_[at_];
    if (is_combining_accent(ahead(1)) && !is_combining_accent(c) && !is_blank(c) &&
        !is_invisible(c)) {
      accented(c);
      return;
    }
    ++at_;
    if (is_combining_accent(c) || is_invisible(c)) return;
    if (is_blank(c)) {
      out_ += ' ';
    } else if (const auto byte = safe_byte(c)) {
      out_ += *byte;
    } else if (const auto nearest = nearest_cp437_text(c)) {
      const std::string latin = is_capital(c) && is_capital(ahead(0)) && nearest->size() > 1
                                    ? all_capitals(*nearest)
                                    : std::string(*nearest);
      out_ += utf8_to_cp437(latin);
      note(replaced_, {utf8_of(c), latin.empty() ? "nothing" : latin});
    } else {
      out_ += '?';
      note(replaced_, {code_name(c), "?"});
    }
  }

  // A letter written as the bare letter and its combining accents: with one accent, the letter
  // they make together when there is one; with more, the letter with the first of them that makes
  // a letter of the code page (or of the shared table); else the bare letter.
  void accented(char32_t letter) {
    std::size_t end = at_ + 1;
    while (end < text_.size() && is_combining_accent(text_[end])) ++end;
    if (end == at_ + 2) {
      if (const char32_t together = composed(letter, text_[at_ + 1])) {
        // Taken as the one character, to be kept or replaced as such.
        text_[++at_] = together;
        return;
      }
    }
    std::string from;
    char32_t kept = letter;
    for (std::size_t i = at_; i < end; ++i) {
      from += utf8_of(text_[i]);
      const char32_t candidate = i > at_ && kept == letter ? composed(letter, text_[i]) : 0;
      if (candidate != 0 && (safe_byte(candidate) || nearest_cp437_text(candidate)))
        kept = candidate;
    }
    at_ = end;
    std::string to;
    if (const auto byte = safe_byte(kept))
      to = std::string(1, *byte);
    else if (const auto nearest = nearest_cp437_text(kept))
      to = utf8_to_cp437(*nearest);
    else
      to = "?";
    out_ += to;
    note(replaced_, {from, cp437_to_utf8(to)});
  }

  std::vector<char32_t> text_;
  std::size_t at_ = 0;
  std::string out_;
  Replacements* replaced_;
};

}  // namespace

std::string to_cp437(std::string_view utf8, Replacements* replaced) {
  return Converter(utf8, replaced).run();
}

}  // namespace cardoro
