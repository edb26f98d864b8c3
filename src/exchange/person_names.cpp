/*
 * Works out a last and a first name from whatever names a contact carries. A filled family name is
 * taken as it stands, with the given name beside it; without one, the full name or, failing that,
 * the given name is split at blanks and tabs. The split looks for a comma first, and only without
 * a usable one does it go by the last word that is not a suffix.
 */
#include "exchange/person_names.hpp"

#include <array>
#include <vector>

#include "exchange/text_lines.hpp"
#include "text/letter_case.hpp"

namespace cardoro {

namespace {

std::vector<std::string> words_of(std::string_view text) {
  std::vector<std::string> words;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = text.find_first_not_of(" \t", pos);
    if (start == std::string_view::npos) break;
    std::size_t end = text.find_first_of(" \t", start);
    if (end == std::string_view::npos) end = text.size();
    words.emplace_back(text.substr(start, end - start));
    pos = end;
  }
  return words;
}

// Words from..to-1 with one blank between each.
std::string words_joined(const std::vector<std::string>& words, std::size_t from, std::size_t to) {
  return joined({words.begin() + static_cast<std::ptrdiff_t>(from),
                 words.begin() + static_cast<std::ptrdiff_t>(to)},
                " ");
}

bool is_name_suffix(std::string_view word) {
  static constexpr std::array<std::string_view, 14> kSuffixes = {
      "jr",  "jr.",   "sr", "sr.",  "ii",  "iii",  "iv",
      "phd", "ph.d.", "md", "m.d.", "esq", "esq.", "dds"};
  const std::string lower = ascii_lower(word);
  for (std::string_view suffix : kSuffixes)
    if (lower == suffix) return true;
  return false;
}

}  // namespace

PersonName split_full_name(std::string_view full_name) {
  std::string_view text = trim_blanks(full_name);
  if (const std::size_t comma = text.find(','); comma != std::string_view::npos) {
    const std::string last = joined(words_of(text.substr(0, comma)), " ");
    // "Smith," gives an empty first name, which is accepted; ", John Smith" has no last name
    // before its comma and goes on to the split by words.
    if (!last.empty()) return {last, joined(words_of(text.substr(comma + 1)), " ")};
    // Nothing before the comma: the name is what follows it.
    text = text.substr(comma + 1);
  }
  const std::vector<std::string> words = words_of(text);
  if (words.empty()) return {};
  // "John Smith Jr." has three words: last_word goes from 2 to 1, so the last name is "Smith Jr."
  // and the first name "John". The walk stops at word 0, so "Smith Jr." alone is all last name.
  std::size_t last_word = words.size() - 1;
  while (last_word > 0 && is_name_suffix(words[last_word])) --last_word;
  // A name made of suffix-like words only ("Ii") is an ordinary name.
  if (last_word == 0 && words.size() > 1 && is_name_suffix(words[0])) last_word = words.size() - 1;
  return {words_joined(words, last_word, words.size()), words_joined(words, 0, last_word)};
}

PersonName person_name(const Contact& contact) {
  if (!trim_blanks(contact.family_name).empty()) return {contact.family_name, contact.given_name};
  if (!trim_blanks(contact.full_name).empty()) return split_full_name(contact.full_name);
  return split_full_name(contact.given_name);
}

}  // namespace cardoro
