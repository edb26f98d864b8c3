#include "store/read_record.hpp"

#include <array>

#include "state/which_data.hpp"
#include "store/data_directory.hpp"
#include "store/data_files.hpp"
#include "store/data_record.hpp"
#include "store/index_key.hpp"

namespace cardoro {

namespace {

// What the record takes from its index entry besides its type, and then from its DATA bytes; the
// fields are assigned in place, so that a record read again keeps the room its texts had.
void fill_from(const IndexEntry& entry, std::string_view bytes, int which_data,
               NameRecord& record) {
  const std::string_view codes = entry.type_and_categories;
  record.categories.assign(codes.empty() ? codes : codes.substr(1));
  record.key.assign(key_view_before_separator(entry.key));
  decode_data_record(bytes, record.record_type, which_data, record);
}

// A blank record that keeps the room of the texts it held.
void blank_keeping_room(NameRecord& record) {
  for (std::string* text :
       {&record.record_type, &record.key, &record.name, &record.phone, &record.categories,
        &record.resort, &record.date_added, &record.date_changed})
    text->clear();
  for (std::string& line : record.address_lines) line.clear();
  for (std::string& line : record.text_lines) line.clear();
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
  NameRecord record;
  read_live_slots(state, record, [&](int slot) { take(slot, record); });
}

void read_live_slots(const State& state, NameRecord& record,
                     const std::function<void(int slot)>& take) {
  int last_live = 0;
  for (int slot = 1; slot <= state.RecordCount; ++slot)
    if (is_live(state.KeyIndex[static_cast<std::size_t>(slot)])) last_live = slot;
  if (last_live == 0) return;
  // One open for all of them, since an open, a lock and a read for each record cost the export
  // more than making its cards; a few slots at a time into one buffer of about a page, since a
  // buffer of the whole file would cost a fresh page for every 4 KiB of it.
  constexpr std::size_t kSlotsPerRead = 16;
  const std::uint64_t length =
      slot_offset(last_live, data_record_length, data_file_name) + data_record_length;
  std::array<char, kSlotsPerRead * data_record_length> buffer;
  int slot = 1;
  const auto read_slots_before = [&](std::uint64_t end, std::uint64_t piece_offset,
                                     std::string_view piece) {
    for (; slot <= last_live; ++slot) {
      const std::uint64_t offset = slot_offset(slot, data_record_length, data_file_name);
      if (offset >= end) return;
      const IndexEntry& entry = state.KeyIndex[static_cast<std::size_t>(slot)];
      if (!is_live(entry)) continue;
      blank_keeping_room(record);
      record.record_type.assign(record_type_of(entry));
      // The slots past the end of the file read as blanks.
      const std::string_view bytes =
          offset >= piece_offset && offset < piece_offset + piece.size()
              ? piece.substr(static_cast<std::size_t>(offset - piece_offset), data_record_length)
              : std::string_view();
      fill_from(entry, bytes, which_data::kNotAsked, record);
      take(slot);
    }
  };
  state.data_dir->read_in_pieces(data_file_name, length, buffer,
                                 [&](std::uint64_t offset, std::string_view piece) {
                                   read_slots_before(offset + piece.size(), offset, piece);
                                 });
  read_slots_before(length, length, {});
}

}  // namespace cardoro
