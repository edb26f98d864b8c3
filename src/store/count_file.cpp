#include "store/count_file.hpp"

#include "store/data_directory.hpp"
#include "store/data_files.hpp"
#include "store/number_text.hpp"

namespace cardoro {

std::string encode_count_file(int record_count) {
  return std::to_string(record_count) + "\r\n";
}

std::int16_t decode_count_file(std::string_view bytes) {
  const auto items = number_items(bytes);
  if (items.empty()) throw file_stop("Input past end", count_file_name);
  if (!starts_with_number(items[0])) throw file_stop("No record count", count_file_name);
  const long count = read_rounded(items[0]);
  if (count < 0 || count > names_file_capacity)
    throw file_stop("Record count outside 0..100", count_file_name);
  return static_cast<std::int16_t>(count);
}

void load_record_count(State& state) {
  state.RecordCount = decode_count_file(state.data_dir->read_file(count_file_name));
}

void write_count_file(State& state) {
  state.data_dir->replace_file(count_file_name, encode_count_file(state.RecordCount));
}

}  // namespace cardoro
