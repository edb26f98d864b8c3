/*
 * Turns a data directory into plain values that a test can compare, and judges files caught in
 * mid-save against those before and after. Bytes travel as a FileSnapshot: snapshot_of takes one
 * from disk, sample_names_file builds one in memory, restore_snapshot writes one out.
 * view_of_snapshot puts such bytes into a scratch directory, so that view_of_directory can read
 * them with the program's own loaders. departures builds three views this way and compares them
 * slot by slot with same_index and same_fields. Each view is loaded through a State of its own, so
 * nothing carries over between them.
 */
#include "names_file_view.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "store/category_file.hpp"
#include "store/count_file.hpp"
#include "store/data_directory.hpp"
#include "store/data_record.hpp"
#include "store/index_file.hpp"
#include "store/index_key.hpp"
#include "store/read_record.hpp"
#include "store/setup_file.hpp"
#include "support/harness.hpp"

namespace cardoro::testing {

namespace fs = std::filesystem;

FileSnapshot snapshot_of(const std::string& directory) {
  FileSnapshot files;
  for (const auto& entry : fs::directory_iterator(directory)) {
    // is_regular_file follows links, so a link to a plain file would pass without the symlink
    // test.
    if (entry.is_symlink() || !entry.is_regular_file()) continue;
    if (entry.path().filename().string().starts_with('.')) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in),
                                               std::istreambuf_iterator<char>()};
  }
  return files;
}

// Files already in the directory but not named in the snapshot stay as they are.
void restore_snapshot(const std::string& directory, const FileSnapshot& files) {
  for (const auto& [name, bytes] : files) {
    std::ofstream out(directory + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + name);
  }
}

NamesFileView view_of_directory(const std::string& directory) {
  NamesFileView view;
  DataDirectory dir(directory);
  State state;
  state.data_dir = &dir;
  try {
    load_category_table(state);
    load_record_count(state);
    load_setup_settings(state);
    load_key_index(state);
    view.record_count = state.RecordCount;
    view.deleted_count = state.DeletedCount;
    view.settings = state.SetupSettings;
    view.categories = state.CategoryTable;
    // Slots are numbered from 1, so element 0 of the array stays absent.
    for (int n = 1; n <= state.RecordCount; ++n) {
      SlotView& slot = view.slots[static_cast<std::size_t>(n)];
      slot.present = true;
      slot.entry = state.KeyIndex[static_cast<std::size_t>(n)];
      if (!slot.live()) continue;
      // read_record is given nothing but the state: the slot number goes in and the record comes
      // out through it. The blank record keeps a field of the previous slot from showing up in
      // this one.
      state.record = NameRecord{};
      state.current_record = static_cast<std::int16_t>(n);
      read_record(state);
      slot.record = state.record;
    }
  } catch (const Stop& stop) {
    // What was filled in before the stop stays in the view, so callers look at stop before they
    // trust the counts or slots. Other exceptions pass through to the caller.
    view.stop = stop.message;
  }
  return view;
}

NamesFileView view_of_snapshot(const FileSnapshot& files) {
  TempDir scratch;
  restore_snapshot(scratch.path(), files);
  return view_of_directory(scratch.path());
}

bool same_index(const SlotView& a, const SlotView& b) {
  if (a.present != b.present) return false;
  if (!a.present) return true;
  if (a.live() != b.live()) return false;
  if (!a.live()) return true;
  return a.entry.type_and_categories == b.entry.type_and_categories && a.entry.key == b.entry.key &&
         a.entry.resort == b.entry.resort;
}

bool same_fields(const SlotView& a, const SlotView& b) {
  // Absent and deleted count as equal here; same_index is what tells them apart.
  if (!a.live() || !b.live()) return a.live() == b.live();
  const NameRecord &x = a.record, &y = b.record;
  // A notecard has seven text lines, a personal or business record four comment lines.
  const std::size_t lines = is_notecard(x) ? 7 : 4;
  // The layout is chosen by x alone. If y has another layout, the record_type comparison at the
  // end still makes the two unequal.
  for (std::size_t i = 0; i < lines; ++i)
    if (x.text_lines[i] != y.text_lines[i]) return false;
  if (!is_notecard(x) &&
      (x.name != y.name || x.phone != y.phone || x.address_lines != y.address_lines))
    return false;
  return x.record_type == y.record_type && x.date_added == y.date_added &&
         x.date_changed == y.date_changed;
}

std::string describe(const SlotView& slot) {
  if (!slot.present) return "absent";
  if (!slot.live()) return "deleted";
  std::string text = "'" + slot.entry.type_and_categories + "' key '" + slot.entry.key +
                     "' resort '" + slot.entry.resort + "' name '" + slot.record.name + "'";
  for (const std::string& line : slot.record.text_lines) text += " |" + line;
  return text + " added " + slot.record.date_added + " changed " + slot.record.date_changed;
}

// Builds the bytes with the program's own encoders, without touching the disk.
FileSnapshot sample_names_file(int slots, const std::vector<int>& deleted) {
  static const char* const kTypes[] = {"p", "b", "n"};
  std::string data, index;
  for (int n = 1; n <= slots; ++n) {
    const std::string number = std::to_string(n);
    NameRecord record;
    record.record_type = kTypes[(n - 1) % 3];
    record.key = "Key" + number;
    record.name = "Name " + number;
    record.phone = "555-01" + number;
    record.address_lines = {number + " Elm St", "Town " + number, ""};
    for (std::size_t i = 0; i < record.text_lines.size(); ++i)
      record.text_lines[i] = "line " + std::to_string(i + 1) + " of " + number;
    record.date_added = "010190";
    record.date_changed = "99";
    // A deleted slot gets its DATA record too, so that record n stays in place n for the slots
    // after it.
    data += encode_data_record(record);
    const bool gone = std::find(deleted.begin(), deleted.end(), n) != deleted.end();
    const std::string key =
        is_personal(record) ? personal_index_key(record.key, record.name) : record.key;
    // With slot 2 deleted, its entry is type "d" with an empty key and resort "R2"; live, it would
    // be "bA" with key "Key2".
    index += encode_index_entry(gone ? IndexEntry{"d", "", "R" + number}
                                     : IndexEntry{record.record_type + "A", key, "R" + number});
  }
  CategoryTable categories;
  categories.code(1) = "A";
  categories.description(1) = "Group A";
  categories.code(2) = "B";
  categories.description(2) = "Group B";
  // The count takes in deleted slots: 5 slots with 2 deleted still give a count of 5.
  FileSnapshot files = {{"CATEGORY.ZD0", encode_category_file(categories)},
                        {"COUNT.ZD0", encode_count_file(slots)},
                        {"SETUP.ZD0", "7,1,0,3,1,40,4,48\r\n"}};
  if (slots > 0) {
    files["DATA.ZD0"] = data;
    files["INDEX.ZD0"] = index;
  }
  return files;
}

namespace {

// The marker makes a missing file equal to another missing one but different from an empty one.
std::string file_or_missing(const FileSnapshot& files, const std::string& name) {
  const auto it = files.find(name);
  return it == files.end() ? std::string("\x01missing") : it->second;
}

}  // namespace

std::vector<std::string> departures(const FileSnapshot& caught, const FileSnapshot& before,
                                    const FileSnapshot& after) {
  std::vector<std::string> found;
  // Each file is judged alone, so a new COUNT.ZD0 beside an old SETUP.ZD0 passes. DATA.ZD0 and
  // INDEX.ZD0 are judged by their slots further down.
  for (const char* name : {"COUNT.ZD0", "SETUP.ZD0", "CATEGORY.ZD0"}) {
    const std::string bytes = file_or_missing(caught, name);
    if (bytes != file_or_missing(before, name) && bytes != file_or_missing(after, name))
      found.push_back(std::string(name) + " is neither the old file nor the new one");
  }
  const NamesFileView x = view_of_snapshot(caught);
  if (x.stop) {
    found.push_back("the files do not load: " + *x.stop);
    return found;
  }
  const NamesFileView b = view_of_snapshot(before);
  const NamesFileView a = view_of_snapshot(after);
  // Runs to the capacity, not to a count, so added slots are judged as well. If an Add takes the
  // count from 3 to 4, slot 4 may be absent as before or live as after.
  for (std::size_t n = 1; n <= names_file_capacity; ++n) {
    const SlotView &xs = x.slots[n], &bs = b.slots[n], &as = a.slots[n];
    const bool old_slot = same_index(xs, bs) && same_fields(xs, bs);
    const bool new_slot = same_index(xs, as) && same_fields(xs, as);
    // A Change writes its DATA record before its index entry.
    const bool changed_between =
        bs.live() && as.live() && same_index(xs, bs) && same_fields(xs, as);
    // The reverse mix, a new index entry over the old record, is reported when both parts differ
    // between before and after.
    if (old_slot || new_slot || changed_between) continue;
    found.push_back("slot " + std::to_string(n) + " is " + describe(xs) + "; before " +
                    describe(bs) + "; after " + describe(as));
  }
  return found;
}

}  // namespace cardoro::testing
