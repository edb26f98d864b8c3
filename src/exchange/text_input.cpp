/*
 * Checks that a file is UTF-8 text with something in it before its structure is parsed, and words
 * the errors for files beyond the limits. Errors carry line numbers counted from 1. The byte order
 * mark is to be removed before check_text, which would otherwise count it as content and not find
 * a file empty that holds nothing else.
 */
#include "exchange/text_input.hpp"

#include <string>

#include "text/cp437.hpp"

namespace cardoro {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

bool is_blank_or_line_end(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::string_view without_byte_order_mark(std::string_view bytes) {
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  return bytes;
}

std::optional<ParseError> check_text(std::string_view bytes) {
  // Some address books save their exports in UTF-16, with its byte order mark first.
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
    return ParseError{1,
                      "UTF-16 text: only UTF-8 is read (save the file as UTF-8, or name its "
                      "encoding with --from-encoding UTF-16)"};
  // The UTF-16 test comes before this scan, which would stop at a zero byte or a malformed
  // sequence and give a less helpful message.
  std::size_t line = 1;
  bool only_blanks = true;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const char c = bytes[pos];
    if (c == '\0') return ParseError{line, "a zero byte: this is not a text file"};
    if (c == '\n' || (c == '\r' && (pos + 1 == bytes.size() || bytes[pos + 1] != '\n'))) ++line;
    if (!is_blank_or_line_end(c)) only_blanks = false;
    const std::size_t start = pos;
    // A U+FFFD decoded from anything but its own three bytes marks a malformed sequence.
    if (next_utf8(bytes, pos) == 0xFFFD && bytes.substr(start, 3) != kReplacementCharacter)
      return ParseError{line,
                        "bytes that are not UTF-8 text (name the file's encoding with "
                        "--from-encoding, such as --from-encoding WINDOWS-1252)"};
  }
  // A file of no bytes also ends here, as the loop never clears the flag.
  if (only_blanks) return ParseError{1, "the file is empty"};
  return std::nullopt;
}

ParseError line_too_long(std::size_t line) {
  return {line, "a line longer than " + std::to_string(max_line_octets) + " bytes"};
}

ParseError too_many_contacts(std::size_t line) {
  return {line, "more than " + std::to_string(max_contacts) + " contacts"};
}

}  // namespace cardoro
