#include "store/index_file.hpp"

#include "store/data_directory.hpp"
#include "store/data_files.hpp"
#include "store/text_fields.hpp"

namespace cardoro {

namespace {

constexpr std::size_t kTypeOffset = 0, kTypeWidth = 9;
constexpr std::size_t kKeyOffset = 9, kKeyWidth = 17;
constexpr std::size_t kResortOffset = 26, kResortWidth = 10;
static_assert(kResortOffset + kResortWidth == index_entry_length);

}  // namespace

std::string encode_index_entry(const IndexEntry& entry) {
  std::string bytes(index_entry_length, ' ');
  put_field(bytes, kTypeOffset, kTypeWidth, entry.type_and_categories);
  put_field(bytes, kKeyOffset, kKeyWidth, entry.key);
  put_field(bytes, kResortOffset, kResortWidth, entry.resort);
  return bytes;
}

IndexEntry decode_index_entry(std::string_view bytes) {
  IndexEntry entry;
  entry.type_and_categories = strip_trailing_blanks(field_at(bytes, kTypeOffset, kTypeWidth));
  if (entry.type_and_categories.starts_with('d')) return entry;
  entry.key = strip_trailing_blanks(field_at(bytes, kKeyOffset, kKeyWidth));
  entry.resort = strip_trailing_blanks(field_at(bytes, kResortOffset, kResortWidth));
  return entry;
}

bool is_record_type_letter(char letter) {
  return letter == 'p' || letter == 'b' || letter == 'n' || letter == 'd';
}

void load_key_index(State& state) {
  state.KeyIndex.fill(IndexEntry{});
  state.DeletedCount = 0;
  const int count = state.RecordCount;
  if (count <= 0) return;
  // The count loader keeps RecordCount within the names file; this guards the array below.
  if (count > names_file_capacity) throw file_stop("Record count outside 0..100", count_file_name);

  const std::size_t length = static_cast<std::size_t>(count) * index_entry_length;
  const std::string bytes = state.data_dir->read_at(index_file_name, 0, length);
  if (bytes.size() < length)
    throw file_stop("Fewer index entries than the record count", index_file_name);

  for (int n = 1; n <= count; ++n) {
    const std::string_view raw = std::string_view(bytes).substr(
        static_cast<std::size_t>(n - 1) * index_entry_length, index_entry_length);
    IndexEntry entry = decode_index_entry(raw);
    if (entry.type_and_categories.empty() || !is_record_type_letter(entry.type_and_categories[0]))
      throw file_stop("Unknown record type in entry " + std::to_string(n), index_file_name);
    if (entry.type_and_categories[0] == 'd') ++state.DeletedCount;
    state.KeyIndex[static_cast<std::size_t>(n)] = std::move(entry);
  }
}

void write_index_record(State& state) {
  const int slot = state.current_record;
  const std::uint64_t offset = slot_offset(slot, index_entry_length, index_file_name);
  state.data_dir->write_at(index_file_name, offset,
                           encode_index_entry(state.KeyIndex[static_cast<std::size_t>(slot)]));
}

}  // namespace cardoro
