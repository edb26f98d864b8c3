/*
 * Cuts and pads text to exact widths, all through fixed_field, so put_field swaps width bytes for
 * as many and later offsets stay valid.
 */
#include "text/text_fields.hpp"

namespace cardoro {

std::string strip_trailing_blanks(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string fixed_field(std::string_view value, std::size_t width) {
  std::string field(value.substr(0, width));
  field.resize(width, ' ');
  return field;
}

void put_field(std::string& bytes, std::size_t offset, std::size_t width, std::string_view value) {
  bytes.replace(offset, width, fixed_field(value, width));
}

std::string field_at(std::string_view bytes, std::size_t offset, std::size_t width) {
  // substr throws for an offset past the end, so that case becomes an empty view.
  const std::string_view present =
      offset < bytes.size() ? bytes.substr(offset, width) : std::string_view();
  return fixed_field(present, width);
}

}  // namespace cardoro
