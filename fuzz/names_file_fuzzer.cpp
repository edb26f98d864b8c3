// The five data files of a names file at once, as any bytes: start-up's loaders and then the
// record reader on every slot (under each restriction of which_data) either give a names file
// within its limits or stop naming the file they cannot trust. The input is COUNT.ZD0, SETUP.ZD0,
// CATEGORY.ZD0, INDEX.ZD0 and DATA.ZD0 in that order, cut by "|=|"; a file left out is missing.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.hpp"
#include "state/which_data.hpp"
#include "store/data_directory.hpp"
#include "store/data_record.hpp"
#include "store/index_file.hpp"
#include "store/names_file_loader.hpp"
#include "store/read_record.hpp"

using namespace cardoro;
using fuzzing::expect;

namespace {

const std::vector<std::string> kFiles = {"COUNT.ZD0", "SETUP.ZD0", "CATEGORY.ZD0", "INDEX.ZD0",
                                         "DATA.ZD0"};

// Which file a stop of the loaders may name: the one being read when it came.
std::string_view file_named_by(const Stop& stop) {
  for (const std::string& name : kFiles)
    if (stop.message.ends_with("(" + name + ")")) return name;
  fuzzing::fail("a stop that names no data file: " + stop.message);
}

void check_entry(const IndexEntry& entry, int n) {
  const std::string where = " in entry " + std::to_string(n);
  expect(is_record_type_letter(type_letter(entry)),
         "an entry of no known type was accepted" + where);
  expect(
      entry.type_and_categories.size() <= 9 && entry.key.size() <= 17 && entry.resort.size() <= 10,
      "an index field longer than its width" + where);
  if (is_deleted(entry))
    expect(entry.key.empty() && entry.resort.empty(), "a deleted entry kept its texts" + where);
  const IndexEntry again = decode_index_entry(encode_index_entry(entry));
  expect(again.type_and_categories == entry.type_and_categories && again.key == entry.key &&
             again.resort == entry.resort,
         "an index entry does not read back" + where);
}

void check_record(const State& state, int n) {
  const NameRecord& record = state.record;
  const IndexEntry& entry = state.KeyIndex[static_cast<std::size_t>(n)];
  const std::string where = " in slot " + std::to_string(n);
  expect(record.record_type == record_type_of(entry),
         "the record's type is not its entry's" + where);
  expect(record.key.find(key_separator) == std::string::npos, "a key kept its separator" + where);
  expect(record.date_added.size() == 6 && record.date_changed.size() == 6,
         "a date of other than six characters" + where);
  if (state.which_data == which_data::kNotAsked || is_notecard(record)) {
    const std::size_t lines = is_notecard(record) ? 7 : 4;
    for (std::size_t i = 0; i < lines; ++i)
      expect(record.text_lines[i].size() == 29, "a text line of other than 29 bytes" + where);
    const std::string difference = fuzzing::field_difference(fuzzing::stored_form(record), record);
    expect(difference.empty(), "a record does not read back" + where + ": " + difference);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzzing::ScratchDirectory scratch;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  scratch.fill(fuzzing::split_into_files(input, kFiles));
  DataDirectory dir(scratch.path());
  State state;
  state.data_dir = &dir;
  try {
    load_data_files(state);
  } catch (const Stop& stop) {
    fuzzing::expect_file_stop(stop, file_named_by(stop));
    return 0;
  }
  expect(state.RecordCount >= 0 && state.RecordCount <= names_file_capacity,
         "a record count outside the names file");
  int deleted = 0;
  for (int n = 1; n <= state.RecordCount; ++n) {
    check_entry(state.KeyIndex[static_cast<std::size_t>(n)], n);
    deleted += is_deleted(state.KeyIndex[static_cast<std::size_t>(n)]);
  }
  expect(deleted == state.DeletedCount, "DeletedCount is not the number of deleted entries");

  for (int n = 1; n <= state.RecordCount; ++n) {
    state.current_record = static_cast<std::int16_t>(n);
    state.which_data = n % 5;
    const int read_before = state.records_read_count;
    try {
      read_record(state);
    } catch (const Stop& stop) {
      // The only file the reader opens; start-up has read all the others.
      fuzzing::expect_file_stop(stop, "DATA.ZD0");
      return 0;
    }
    expect(state.records_read_count == read_before + 1, "a read was not counted");
    check_record(state, n);
  }
  return 0;
}
