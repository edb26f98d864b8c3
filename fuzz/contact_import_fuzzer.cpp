// A contact file as any bytes, imported into a small names file through the save path: either the
// import stops naming its condition with every byte of every data file as before and no file
// added, or every record that was there is still there as it was (unless the import updated it
// by its UID), each contact added sits in a live slot of its own, and the files load.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>

#include "exchange/names_file_exchange.hpp"
#include "fuzz_support.hpp"
#include "store/category_file.hpp"
#include "store/count_file.hpp"
#include "store/data_directory.hpp"
#include "store/data_record.hpp"
#include "store/index_file.hpp"
#include "store/index_key.hpp"
#include "store/names_file_loader.hpp"
#include "store/read_record.hpp"
#include "store/setup_file.hpp"

using namespace cardoro;
using fuzzing::expect;

namespace {

// Slot 1 personal, 2 deleted, 3 business.
fuzzing::Files small_names_file() {
  NameRecord person;
  person.record_type = "p";
  person.name = "John";
  person.date_added = "010190";
  person.date_changed = "99";
  // Copied once the dates are set, so both records share them and only the type and the name
  // differ.
  NameRecord business = person;
  business.record_type = "b";
  business.name = "Acme Tools";
  CategoryTable categories;
  categories.code(1) = "F";
  categories.description(1) = "Family";
  // The count of 3, the three index entries and the three data records must agree, in slot order.
  // Slot 2 still has a person's bytes in the data file; its "d" index entry alone makes it
  // deleted. The surname Smith stands only in the index key, since the record's name is just
  // "John".
  return {{"COUNT.ZD0", encode_count_file(3)},
          {"SETUP.ZD0", encode_setup_file({7, 1, 0, 3, 1, 40, 4, 48})},
          {"CATEGORY.ZD0", encode_category_file(categories)},
          {"INDEX.ZD0", encode_index_entry({"pF", personal_index_key("Smith", "John"), ""}) +
                            encode_index_entry({"d", "", "old"}) +
                            encode_index_entry({"b", "Acme", ""})},
          {"DATA.ZD0",
           encode_data_record(person) + encode_data_record(person) + encode_data_record(business)},
          // Known UIDs, so that a contact may name a record: cardoro-<id>-1-010190 and -3-.
          {"IDENTITY.TXT", "Cardoro names file 00000000000000000000000000000001\r\n"}};
}

// A snapshot to compare with another: the index stays in the state, while the records are copied
// out because the state holds one at a time.
struct Loaded {
  State state;
  std::vector<NameRecord> records;  // by slot, index 0 unused
};

// The state keeps a pointer to the directory, so `dir` must outlive `loaded`. A Stop passes
// through to the caller.
void load(DataDirectory& dir, Loaded& loaded) {
  loaded.state.data_dir = &dir;
  load_data_files(loaded.state);
  // One extra element lets a slot number serve as the index: 3 records give elements 0 to 3.
  // Deleted slots keep an empty record.
  loaded.records.assign(static_cast<std::size_t>(loaded.state.RecordCount) + 1, NameRecord{});
  for (int n = 1; n <= loaded.state.RecordCount; ++n) {
    if (is_deleted(loaded.state.KeyIndex[static_cast<std::size_t>(n)])) continue;
    // read_record takes its slot from current_record and leaves the result in state.record, which
    // the next turn overwrites.
    loaded.state.current_record = static_cast<std::int16_t>(n);
    read_record(loaded.state);
    loaded.records[static_cast<std::size_t>(n)] = loaded.state.record;
  }
}

}  // namespace

// Runs once before the first input, so the memory file system is in place when the static scratch
// directory is made.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::use_memory_file_system();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzzing::ScratchDirectory scratch;
  static const fuzzing::Files names_file = small_names_file();
  // The directory outlives one input and an import may change it, so it is filled again each time.
  scratch.fill(names_file);
  DataDirectory dir(scratch.path());
  Loaded before;
  // Taken before the import, which works on the same directory.
  load(dir, before);

  // A state of its own, so that the import cannot alter the snapshot it is compared with.
  State state;
  state.data_dir = &dir;
  ImportReport report;
  try {
    load_names_file(state);
    report =
        import_contacts(state, "contacts",
                        std::string_view(reinterpret_cast<const char*>(data), size), "12-31-1989");
  } catch (const Stop& stop) {
    expect(!stop.message.empty() && stop.message.find('\n') == std::string::npos,
           "an import stop that is not one line: " + stop.message);
    const fuzzing::Files after = scratch.files();
    for (const auto& [name, bytes] : names_file) {
      const auto now = after.find(name);
      expect(now != after.end(), "a refused import removed " + name);
      expect(now->second == bytes, "a refused import changed " + name);
    }
    // The loop above finds files lost or changed; this one finds files added.
    for (const auto& [name, bytes] : after)
      expect(names_file.contains(name), "a refused import left " + name + " behind");
    return 0;
  }

  // Read again from the files, not taken from the import's state, so the checks see what was
  // really written.
  Loaded after;
  try {
    load(dir, after);
  } catch (const Stop& stop) {
    fuzzing::fail("the names file does not load after an import: " + stop.message);
  }
  std::set<int> added, updated;
  for (const ImportedRecord& record : report.updated) {
    expect(updated.insert(record.slot).second, "two contacts updated one record");
    expect(!is_deleted(after.state.KeyIndex[static_cast<std::size_t>(record.slot)]),
           "an updated record's slot is deleted");
  }
  for (const ImportedRecord& record : report.added) {
    // Checked before the slot is used as an index below.
    expect(record.slot >= 1 && record.slot <= after.state.RecordCount,
           "a record added outside the names file");
    expect(added.insert(record.slot).second, "two contacts added into one slot");
    expect(!is_deleted(after.state.KeyIndex[static_cast<std::size_t>(record.slot)]),
           "an added record's slot is deleted");
  }
  int live = 0;
  for (int n = 1; n <= after.state.RecordCount; ++n) {
    const bool is_live = !is_deleted(after.state.KeyIndex[static_cast<std::size_t>(n)]);
    live += is_live;
    // Skipped only after counting: a contact added in slot 4, or in the deleted slot 2, is live
    // but has no earlier record to match.
    if (added.count(n) || updated.count(n) || n > before.state.RecordCount) continue;
    const IndexEntry &was = before.state.KeyIndex[static_cast<std::size_t>(n)],
                     &is = after.state.KeyIndex[static_cast<std::size_t>(n)];
    expect(was.type_and_categories == is.type_and_categories && was.key == is.key,
           "an import changed record " + std::to_string(n) + " it did not add");
    // Deleted slots were never read, so they have no fields to compare.
    if (is_live)
      expect(fuzzing::field_difference(before.records[static_cast<std::size_t>(n)],
                                       after.records[static_cast<std::size_t>(n)])
                 .empty(),
             "an import changed the fields of record " + std::to_string(n));
  }
  // Slots 1 and 3 are live at the start, so an import that adds one contact must report 3.
  expect(live == report.live_records, "the import counts other live records than the files hold");
  return 0;
}
