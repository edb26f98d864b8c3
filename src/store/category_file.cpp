/*
 * Converts the category table to and from its fixed-width file image. Loading decodes into a fresh
 * table and assigns it only on success, so a short file leaves the state's table as it was.
 */
#include "store/category_file.hpp"

#include "store/data_directory.hpp"
#include "store/data_files.hpp"
#include "text/text_fields.hpp"

namespace cardoro {

namespace {

constexpr std::size_t kPositions = CategoryTable::kPositions;
// 2 * 15 positions of 15 bytes make 450.
static_assert(kPositions * category_field_length == category_file_length);

bool is_code_position(std::size_t position) {
  return position % 2 == 1;
}

}  // namespace

std::string encode_category_file(const CategoryTable& table) {
  std::string bytes;
  bytes.reserve(category_file_length);
  for (std::size_t position = 1; position <= kPositions; ++position)
    bytes += fixed_field(table.positions[position], category_field_length);
  return bytes;
}

CategoryTable decode_category_file(std::string_view bytes) {
  // Checked first because substr would quietly shorten a field: 440 bytes would leave position 30,
  // which starts at byte 435, only 5.
  if (bytes.size() < category_file_length) throw file_stop("Input past end", category_file_name);
  CategoryTable table;
  for (std::size_t position = 1; position <= kPositions; ++position) {
    // Position 0 has no field, hence the minus one: position 3, the second code, starts at byte
    // 30.
    const std::string_view field =
        bytes.substr((position - 1) * category_field_length, category_field_length);
    table.positions[position] =
        strip_trailing_blanks(is_code_position(position) ? field.substr(0, 1) : field);
  }
  return table;
}

void load_category_table(State& state) {
  state.CategoryTable =
      decode_category_file(state.data_dir->read_head(category_file_name, category_file_length));
}

void write_category_file(State& state) {
  state.data_dir->replace_file(category_file_name, encode_category_file(state.CategoryTable));
}

}  // namespace cardoro
