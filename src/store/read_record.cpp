#include "store/read_record.hpp"

#include "store/data_directory.hpp"
#include "store/data_files.hpp"
#include "store/data_record.hpp"
#include "store/index_key.hpp"

namespace cardoro {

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
  record.categories = entry.type_and_categories.empty() ? "" : entry.type_and_categories.substr(1);
  record.key = key_before_separator(entry.key);
  decode_data_record(bytes, record.record_type, state.which_data, record);
}

}  // namespace cardoro
