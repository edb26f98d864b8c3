// Text helpers of the fixed-width fields that the random-access files are made of.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cardoro {

// A field of a fixed-width record: where it starts and how many bytes it has.
struct RecordField {
  std::size_t offset;
  std::size_t width;
  constexpr std::size_t end() const { return offset + width; }
};

// The text without its trailing blanks (byte 32 only); an all-blank text gives the empty text.
std::string strip_trailing_blanks(std::string_view text);
// The same, as a view of the text.
std::string_view before_trailing_blanks(std::string_view text);

// The value as a field of `width` bytes: left-justified and filled with blanks, or cut to its
// left part when it is longer.
std::string fixed_field(std::string_view value, std::size_t width);

// Writes `value` as a fixed field into `bytes` at `offset`; the bytes must already reach
// offset + width.
void put_field(std::string& bytes, std::size_t offset, std::size_t width, std::string_view value);

// The field of `width` bytes at `offset`, as stored. Bytes past the end of `bytes` read as blanks,
// so a record cut short by a damaged file gives empty fields instead of reading out of bounds.
std::string field_at(std::string_view bytes, std::size_t offset, std::size_t width);

// The same for a field given as a `RecordField`.
inline void put_field(std::string& bytes, RecordField field, std::string_view value) {
  put_field(bytes, field.offset, field.width, value);
}
inline std::string field_at(std::string_view bytes, RecordField field) {
  return field_at(bytes, field.offset, field.width);
}

// The bytes of the field that are there: fewer, or none, where `bytes` end inside it or before it.
inline std::string_view bytes_of_field(std::string_view bytes, RecordField field) {
  return field.offset < bytes.size() ? bytes.substr(field.offset, field.width) : std::string_view();
}

// The field without its trailing blanks, which are all a field has past the end of `bytes`.
inline std::string_view stripped_field(std::string_view bytes, RecordField field) {
  return before_trailing_blanks(bytes_of_field(bytes, field));
}

}  // namespace cardoro
