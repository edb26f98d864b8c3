/*
 * Trims, splits and joins text for contact files; only blanks and tabs count as blank here.
 */
#include "exchange/text_lines.hpp"

namespace cardoro {

std::string_view trim_blanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::vector<std::string> split_text_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    // With no further LF, `end` is npos and the rest of the text is the last piece. "a\n\nb\n"
    // gives "a", "", "b" and "", and the loop below drops only the last, so inner empty lines keep
    // their place.
    const std::size_t end = text.find('\n', start);
    lines.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  while (!lines.empty() && trim_blanks(lines.back()).empty()) lines.pop_back();
  return lines;
}

std::string joined(const std::vector<std::string>& pieces, std::string_view separator) {
  std::string text;
  append_joined(text, pieces, separator);
  return text;
}

void append_joined(std::string& out, std::span<const std::string> pieces,
                   std::string_view separator) {
  // The separator goes before each piece but the first, so no pieces append nothing.
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) out += separator;
    out += pieces[i];
  }
}

}  // namespace cardoro
