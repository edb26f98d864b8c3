// The layout of a record, the one home of its sizes: the fields of a DATA.ZD0 record in its two
// layouts, the INDEX.ZD0 entry, the lines and category codes a record holds, and the categories of
// CATEGORY.ZD0. The files, the form, the display, the exchange formats and the category screen all
// take their widths and counts from here, so a width is changed in this file and nowhere else.
//
// It includes no header of the program but text/'s fixed-width fields (for `RecordField`), so that
// the state's record types can be sized by it.
#pragma once

#include <array>
#include <cstddef>

#include "text/text_fields.hpp"

namespace cardoro {

// What one record holds.
inline constexpr std::size_t address_line_count = 3;
inline constexpr std::size_t comment_line_count = 4;
inline constexpr std::size_t notecard_line_count = 7;
// The category codes one record carries, a character each.
inline constexpr std::size_t record_category_length = 8;

// The widths of a record's texts, on the form and in the files.
inline constexpr std::size_t name_length = 28;  // a first name or a business name
inline constexpr std::size_t phone_length = 14;
inline constexpr std::size_t address_line_length = 28;
inline constexpr std::size_t text_line_length = 29;  // a comment line or a notecard line
inline constexpr std::size_t date_stamp_length = 6;  // MMDDYY
// A last name, the key of a business record or notecard, and the index key made of either.
inline constexpr std::size_t index_key_length = 17;
inline constexpr std::size_t resort_length = 10;

// Fields laid end to end from `first`, each `width` bytes.
template <std::size_t N>
constexpr std::array<RecordField, N> fields_from(std::size_t first, std::size_t width) {
  std::array<RecordField, N> fields{};
  for (std::size_t i = 0; i < N; ++i) fields[i] = {first + i * width, width};
  return fields;
}

// DATA.ZD0: one record per slot. The record's type is not in it; it comes from the index.
inline constexpr std::size_t data_record_length = 254;

// Types "p" and "b": the name, the phone, the address lines, the comment lines, the two dates.
namespace person_layout {
inline constexpr RecordField name{0, name_length};
inline constexpr RecordField phone{name.end(), phone_length};
inline constexpr auto address_lines =
    fields_from<address_line_count>(phone.end(), address_line_length);
inline constexpr auto comment_lines =
    fields_from<comment_line_count>(address_lines.back().end(), text_line_length);
inline constexpr RecordField date_added{comment_lines.back().end(), date_stamp_length};
inline constexpr RecordField date_changed{date_added.end(), date_stamp_length};
static_assert(date_changed.end() == data_record_length);
}  // namespace person_layout

// Type "n": the text lines from the start, then the two dates; the rest of the record is unused.
namespace notecard_layout {
inline constexpr auto text_lines = fields_from<notecard_line_count>(0, text_line_length);
inline constexpr RecordField date_added{text_lines.back().end(), date_stamp_length};
inline constexpr RecordField date_changed{date_added.end(), date_stamp_length};
}  // namespace notecard_layout

// Where a notecard's fields end.
inline constexpr std::size_t notecard_data_length = 215;
static_assert(notecard_layout::date_changed.end() == notecard_data_length);
static_assert(notecard_data_length <= data_record_length);

// INDEX.ZD0: one entry per slot. The first byte of type_and_categories is the record type ("d" for
// a deleted slot), the rest the record's category codes.
inline constexpr std::size_t index_entry_length = 36;

namespace index_layout {
inline constexpr RecordField type_and_categories{0, 1 + record_category_length};
inline constexpr RecordField key{type_and_categories.end(), index_key_length};
inline constexpr RecordField resort{key.end(), resort_length};
static_assert(resort.end() == index_entry_length);
}  // namespace index_layout

// CATEGORY.ZD0: a code and a description for each category, each in a field of its own.
inline constexpr int category_count = 15;
inline constexpr std::size_t category_field_length = 15;

}  // namespace cardoro
