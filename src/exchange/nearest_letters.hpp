// Text of other address books in code page 437: the characters it has stay, letters it lacks
// become their nearest code page 437 text (ł as l, ő as ö, ễ as ê, Greek and Cyrillic in Latin
// letters), invisible marks are passed over, anything else is "?".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cardoro {

// A character that the names file could not hold as it was, and what it holds instead; both as
// UTF-8 to show the user. A character that could not be shown safely (a control character, one
// of an alphabet the table does not know) is named by its code, "U+4E2D".
struct Replacement {
  std::string from;
  std::string to;
  bool operator==(const Replacement&) const = default;
};

// The replacements made in a contact's text: each character once, in the order met, up to
// max_noted_replacements of them (a name in another script would otherwise fill a screen); the
// further characters replaced are only counted.
inline constexpr std::size_t max_noted_replacements = 16;
struct Replacements {
  std::vector<Replacement> noted;
  std::size_t others = 0;
};

// The UTF-8 text in code page 437, one line: blanks, tabs and line ends become blanks, invisible
// marks (zero-width spaces and joiners, variation selectors, the soft hyphen, a byte order mark)
// are dropped, a letter followed by combining accents is taken as the letter with the first of
// them that the code page has. A word of Greek letters is transliterated whole unless every
// letter of it is one the code page draws (a lone π stays π). The result never holds a byte below
// 32 or byte 127, which the screen would take as a control. The replacements are added to
// `replaced`, when given.
std::string to_cp437(std::string_view utf8, Replacements* replaced = nullptr);

}  // namespace cardoro
