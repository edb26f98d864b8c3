#include "store/read_record.hpp"

#include "state/which_data.hpp"
#include "store/data_directory.hpp"
#include "store/data_files.hpp"
#include "store/data_record.hpp"
#include "store/index_key.hpp"

namespace cardoro {

namespace {

// What the record takes from its index entry besides its type, and then from its DATA bytes.
void fill_from(const IndexEntry& entry, std::string_view bytes, int which_data,
               NameRecord& record) {
  record.categories = entry.type_and_categories.empty() ? "" : entry.type_and_categories.substr(1);
  record.key = key_before_separator(entry.key);
  decode_data_record(bytes, record.record_type, which_data, record);
}

}  // namespace

void read_record(State& state) {
  const int slot = state.current_record;
  const std::uint64_t offset = slot_offset(slot, data_record_length, data_file_name);
  const IndexEntry& entry = state.KeyIndex[static_cast<std::size_t>(slot)];
  NameRecord& record = state.record;

  record.record_type = record_type_of(entry);
  // A notecard of the last slot may end with its fields (notecard_data_length); the reader takes
  // what is there.
  const std::string bytes = state.data_dir->read_at(data_file_name, offset, data_record_length);
  ++state.records_read_count;
  fill_from(entry, bytes, state.which_data, record);
}

void read_live_slots(const State& state,
                     const std::function<void(int slot, NameRecord& record)>& take) {
  int last_live = 0;
  for (int slot = 1; slot <= state.RecordCount; ++slot)
    if (is_live(state.KeyIndex[static_cast<std::size_t>(slot)])) last_live = slot;
  if (last_live == 0) return;
  // One read for all of them: an open, a lock and a read for each record cost the export more
  // than making its cards.
  const std::string data = state.data_dir->read_head(
      data_file_name,
      slot_offset(last_live, data_record_length, data_file_name) + data_record_length);
  const std::string_view all(data);
  for (int slot = 1; slot <= last_live; ++slot) {
    const IndexEntry& entry = state.KeyIndex[static_cast<std::size_t>(slot)];
    if (!is_live(entry)) continue;
    const std::uint64_t offset = slot_offset(slot, data_record_length, data_file_name);
    NameRecord record;
    record.record_type = record_type_of(entry);
    fill_from(entry,
              offset < all.size() ? all.substr(static_cast<std::size_t>(offset), data_record_length)
                                  : std::string_view(),
              which_data::kNotAsked, record);
    take(slot, record);
  }
}

}  // namespace cardoro
