#include "store/index_file.hpp"

#include <algorithm>

#include "store/data_directory.hpp"
#include "store/data_files.hpp"
#include "text/text_fields.hpp"

namespace cardoro {

std::string encode_index_entry(const IndexEntry& entry) {
  std::string bytes(index_entry_length, ' ');
  put_field(bytes, index_layout::type_and_categories, entry.type_and_categories);
  put_field(bytes, index_layout::key, entry.key);
  put_field(bytes, index_layout::resort, entry.resort);
  return bytes;
}

IndexEntry decode_index_entry(std::string_view bytes) {
  IndexEntry entry;
  entry.type_and_categories = stripped_field(bytes, index_layout::type_and_categories);
  if (is_deleted(entry)) return entry;
  entry.key = stripped_field(bytes, index_layout::key);
  entry.resort = stripped_field(bytes, index_layout::resort);
  return entry;
}

void load_key_index(State& state) {
  state.KeyIndex.fill(IndexEntry{});
  state.DeletedCount = 0;
  const int count = state.RecordCount;
  // The count loader keeps RecordCount within the names file; this guards the array below.
  if (count < 0 || count > names_file_capacity)
    throw file_stop("Record count outside 0..100", count_file_name);
  // A new names file has no index yet.
  if (count == 0 && !state.data_dir->exists(index_file_name)) return;

  // Every entry a names file can hold, so that live entries past the count are seen too.
  const std::string bytes = state.data_dir->read_at(
      index_file_name, 0, static_cast<std::size_t>(names_file_capacity) * index_entry_length);
  const auto entry_at = [&](int n) {
    return std::string_view(bytes).substr(
        std::min(bytes.size(), static_cast<std::size_t>(n - 1) * index_entry_length),
        index_entry_length);
  };
  if (bytes.size() < static_cast<std::size_t>(count) * index_entry_length)
    throw file_stop("Fewer index entries than the record count", index_file_name);

  for (int n = 1; n <= count; ++n) {
    IndexEntry entry = decode_index_entry(entry_at(n));
    if (!is_record_type_letter(type_letter(entry)))
      throw file_stop("Unknown record type in entry " + std::to_string(n), index_file_name);
    if (is_deleted(entry)) ++state.DeletedCount;
    state.KeyIndex[static_cast<std::size_t>(n)] = std::move(entry);
  }

  // One live entry past the count is the record a crash caught between its index write and its
  // count write; the next Add takes that slot again. Two or more mean the count was lost, and the
  // next Adds would overwrite live records.
  int live_past = 0, last_live = count;
  for (int n = count + 1; n <= names_file_capacity; ++n) {
    const std::string_view raw = entry_at(n);
    if (raw.empty() || !is_live_type_letter(raw[0])) continue;
    ++live_past;
    last_live = n;
  }
  if (live_past > 1)
    throw file_stop("Record count " + std::to_string(count) + " below the " +
                        std::to_string(last_live) + " entries of the index",
                    count_file_name);
}

void write_index_record(State& state) {
  const int slot = state.current_record;
  const std::uint64_t offset = slot_offset(slot, index_entry_length, index_file_name);
  state.data_dir->write_at(index_file_name, offset,
                           encode_index_entry(state.KeyIndex[static_cast<std::size_t>(slot)]));
}

}  // namespace cardoro
