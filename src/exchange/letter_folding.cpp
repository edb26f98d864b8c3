#include "exchange/letter_folding.hpp"

#include <array>

#include "exchange/nearest_letters.hpp"
#include "text/cp437.hpp"

namespace cardoro {

namespace {

// What each byte of code page 437 from 128 up searches as; empty where the byte stays itself.
constexpr std::array<std::string_view, 128> kUpperHalf = {
    "c",    "u",  "e",  "a", "a",    "a", "a", "c",  // 80 Ç ü é â ä à å ç
    "e",    "e",  "e",  "i", "i",    "i", "a", "a",  // 88 ê ë è ï î ì Ä Å
    "e",    "ae", "ae", "o", "o",    "o", "u", "u",  // 90 É æ Æ ô ö ò û ù
    "y",    "o",  "u",  "",  "",     "",  "",  "",   // 98 ÿ Ö Ü ¢ £ ¥ ₧ ƒ
    "a",    "i",  "o",  "u", "n",    "n", "",  "",   // A0 á í ó ú ñ Ñ ª º
    "",     "",   "",   "",  "",     "",  "",  "",   // A8
    "",     "",   "",   "",  "",     "",  "",  "",   // B0
    "",     "",   "",   "",  "",     "",  "",  "",   // B8
    "",     "",   "",   "",  "",     "",  "",  "",   // C0
    "",     "",   "",   "",  "",     "",  "",  "",   // C8
    "",     "",   "",   "",  "",     "",  "",  "",   // D0
    "",     "",   "",   "",  "",     "",  "",  "",   // D8
    "",     "ss", "",   "",  "\xE5", "",  "",  "",   // E0 α ß Γ π Σ σ µ τ
    "\xED", "",   "",   "",  "",     "",  "",  "",   // E8 Φ Θ Ω δ ∞ φ ε ∩
    "",     "",   "",   "",  "",     "",  "",  "",   // F0
    "",     "",   "",   "",  "",     "",  "",  "",   // F8
};

bool cannot_be_held(const Replacements& replaced) {
  for (const Replacement& r : replaced.noted)
    if (r.to == "?") return true;
  return false;
}

bool is_combining(char32_t c) {
  return c >= 0x0300 && c <= 0x036F;
}

}  // namespace

std::string folded_letters(std::string_view cp437_text) {
  std::string out;
  out.reserve(cp437_text.size());
  for (const char c : cp437_text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 'A' && byte <= 'Z')
      out += static_cast<char>(byte - 'A' + 'a');
    else if (byte >= 128 && !kUpperHalf[byte - 128].empty())
      out += kUpperHalf[byte - 128];
    else
      out += c;
  }
  return out;
}

std::optional<std::string> folded_search_text(std::string_view utf8_text) {
  std::string cp437;
  // One character at a time, with the accents that combine with it, so that every character
  // without a place in the code page is seen, however many of them there are.
  for (std::size_t pos = 0; pos < utf8_text.size();) {
    const std::size_t start = pos;
    next_utf8(utf8_text, pos);
    for (std::size_t after = pos; after < utf8_text.size(); pos = after)
      if (!is_combining(next_utf8(utf8_text, after))) break;
    Replacements replaced;
    cp437 += to_cp437(utf8_text.substr(start, pos - start), &replaced);
    if (cannot_be_held(replaced)) return std::nullopt;
  }
  return folded_letters(cp437);
}

}  // namespace cardoro
