// Letters as a person searching for a name means them: "mueller" is not "Müller", but "muller",
// "MÜLLER" and "Muller" all are.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cardoro {

// Code page 437 text with every letter in its searching form: ASCII letters in lower case, the
// accented Latin letters as their plain letter (é, É, è and ê as e; ñ as n; ç as c), æ and Æ as
// "ae", ß as "ss", the Greek capitals that have a small form in the code page as that form (Σ as
// σ, Φ as φ). Every other byte stays as it is.
std::string folded_letters(std::string_view cp437_text);

// UTF-8 text (a search typed in the locale) in the same form, through code page 437 and its
// nearest letters (ł as l, ő as o). Nothing when the text holds a character that has no place in
// code page 437, which no record can hold and so no search for it can find.
std::optional<std::string> folded_search_text(std::string_view utf8_text);

}  // namespace cardoro
