/*
 * Pads or cuts values to fixed-width fields and strips the blanks again; writing and reading both
 * go through fixed_field, so a field has exactly its width.
 */
#include "text/text_fields.hpp"

#include "text/byte_words.hpp"

namespace cardoro {

std::string_view before_trailing_blanks(std::string_view text) {
  std::size_t end = text.size();
  // A field is mostly blanks at its end: eight of them are passed over at a time.
  while (end >= kWordBytes && word_at(text, end - kWordBytes) == repeated_byte(' '))
    end -= kWordBytes;
  while (end > 0 && text[end - 1] == ' ') --end;
  return text.substr(0, end);
}

std::string strip_trailing_blanks(std::string_view text) {
  return std::string(before_trailing_blanks(text));
}

std::string fixed_field(std::string_view value, std::size_t width) {
  // At most width bytes are taken, so resize only adds blanks: at width 4, ABCDE becomes ABCD and
  // AB gains two blanks.
  std::string field(value.substr(0, width));
  field.resize(width, ' ');
  return field;
}

void put_field(std::string& bytes, std::size_t offset, std::size_t width, std::string_view value) {
  bytes.replace(offset, width, fixed_field(value, width));
}

std::string field_at(std::string_view bytes, std::size_t offset, std::size_t width) {
  // substr throws for an offset beyond the end, hence the test first.
  const std::string_view present =
      offset < bytes.size() ? bytes.substr(offset, width) : std::string_view();
  return fixed_field(present, width);
}

}  // namespace cardoro
