#include "store/count_file.hpp"

#include "store/data_directory.hpp"
#include "store/data_files.hpp"
#include "text/number_text.hpp"

namespace cardoro {

std::string encode_count_file(int record_count) {
  return std::to_string(record_count) + "\r\n";
}

std::int16_t decode_count_file(std::string_view bytes) {
  static_assert(number_file_limit == 4096, "the stop below names the bound");
  const HeadItems head = number_items_within(bytes, number_file_limit, 1);
  // Blanks up to the bound hide the count, and digits up to it may go on past it: read as what
  // the first bytes say, either would be a wrong count.
  if (!head.complete) throw file_stop("Record count past the first 4096 bytes", count_file_name);
  const auto& items = head.items;
  if (items.empty()) throw file_stop("Input past end", count_file_name);
  if (!starts_with_number(items[0])) throw file_stop("No record count", count_file_name);
  const long count = read_rounded(items[0]);
  if (count < 0 || count > names_file_capacity)
    throw file_stop("Record count outside 0..100", count_file_name);
  return static_cast<std::int16_t>(count);
}

void load_record_count(State& state) {
  state.RecordCount =
      decode_count_file(state.data_dir->read_head(count_file_name, number_file_read_length));
}

void write_count_file(State& state) {
  state.data_dir->replace_file(count_file_name, encode_count_file(state.RecordCount));
}

}  // namespace cardoro
