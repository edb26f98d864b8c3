// A names file in a temporary directory for the record screens' tests, and the byte layouts of
// its records spelled out field by field, so expected bytes are written from the layout rules.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/main_menu.hpp"
#include "core/start_up.hpp"
#include "store/category_file.hpp"
#include "store/data_directory.hpp"
#include "store/store_fixture.hpp"
#include "support/harness.hpp"

namespace cardoro::testing {

// The text left-justified in a field of `width` bytes filled with blanks.
inline std::string pad(std::string_view text, std::size_t width) {
  std::string field(text);
  field.resize(width, ' ');
  return field;
}

// An INDEX.ZD0 entry: type and categories (9), key (17), re-sort text (10).
inline std::string index_entry(std::string_view type_and_categories, std::string_view key,
                               std::string_view resort) {
  return pad(type_and_categories, 9) + pad(key, 17) + pad(resort, 10);
}

struct PersonData {
  std::string name{}, phone{};
  std::string address1{}, address2{}, address3{};
  std::string comment1{}, comment2{}, comment3{}, comment4{};
  std::string added = "010190", changed = "99";
};

// A DATA.ZD0 record in the person/business layout.
inline std::string person_data(const PersonData& d) {
  return pad(d.name, 28) + pad(d.phone, 14) + pad(d.address1, 28) + pad(d.address2, 28) +
         pad(d.address3, 28) + pad(d.comment1, 29) + pad(d.comment2, 29) + pad(d.comment3, 29) +
         pad(d.comment4, 29) + pad(d.added, 6) + pad(d.changed, 6);
}

// A DATA.ZD0 record in the notecard layout; the 39 bytes after the dates are written as zeros.
inline std::string notecard_data(const std::vector<std::string>& lines, std::string_view added,
                                 std::string_view changed) {
  std::string bytes;
  for (std::size_t i = 0; i < 7; ++i) bytes += pad(i < lines.size() ? lines[i] : "", 29);
  return bytes + pad(added, 6) + pad(changed, 6) + std::string(39, '\0');
}

struct StoredSlot {
  std::string index;  // 36 bytes
  std::string data;   // 254 bytes
};

// A deleted slot: its entry keeps the re-sort text, its DATA record the old bytes.
inline StoredSlot deleted_slot(std::string_view resort, std::string_view old_name) {
  return {index_entry("d", "", resort), person_data({.name = std::string(old_name)})};
}

inline std::string concatenated_index(const std::vector<StoredSlot>& slots) {
  std::string bytes;
  for (const StoredSlot& slot : slots) bytes += slot.index;
  return bytes;
}

inline std::string concatenated_data(const std::vector<StoredSlot>& slots) {
  std::string bytes;
  for (const StoredSlot& slot : slots) bytes += slot.data;
  return bytes;
}

// The files of a names file of these slots and categories in the harness's data directory, with
// settings 7 on 1; its record count is the number of slots.
inline void write_names_file(Harness& h, const std::vector<StoredSlot>& slots,
                             const CategoryTable& categories) {
  h.write_file("CATEGORY.ZD0", encode_category_file(categories));
  h.write_file("COUNT.ZD0", std::to_string(slots.size()) + "\r\n");
  h.write_file("SETUP.ZD0", "7,1,0,3,1,40,4,48\r\n");
  if (!slots.empty()) {
    h.write_file("INDEX.ZD0", concatenated_index(slots));
    h.write_file("DATA.ZD0", concatenated_data(slots));
  }
}

// A program on a names file of the given slots. Categories A and B unless a test installs its own
// codes; settings 7 on 1.
struct NamesFile {
  Harness h;

  void install(const std::vector<StoredSlot>& slots, std::vector<std::string> codes = {"A", "B"}) {
    CategoryTable categories;
    for (std::size_t k = 0; k < codes.size(); ++k) {
      categories.code(static_cast<int>(k) + 1) = codes[k];
      categories.description(static_cast<int>(k) + 1) = "Group " + codes[k];
    }
    write_names_file(h, slots, categories);
  }

  // Runs the program past its opening page with the scripted keys; true when it ended by Quit,
  // false when the keys ran out. Any other stop fails the test.
  bool run(std::string_view keys) {
    h.type("x");
    h.type(keys);
    return ends_by_quit([this] { start_up(h.state); });
  }

  // Goes on from the main menu after an earlier run ran out of keys.
  bool again(std::string_view keys) {
    h.type(keys);
    return ends_by_quit([this] { main_menu(h.state); });
  }

  template <typename Program>
  bool ends_by_quit(Program program) {
    try {
      program();
      return true;
    } catch (const Stop& stop) {
      EXPECT_EQ(stop.message, ScriptedTerminal::kOutOfKeys) << h.dump();
      return false;
    }
  }

  // Every write, sync and rename of the data files from now on, as "Write DATA.ZD0" and so on.
  std::vector<std::string> file_ops;
  void log_file_ops() {
    h.data_dir().set_fault_hook([this](FileOp op, std::string_view name) {
      static const char* const kNames[] = {"Write", "Sync", "Rename"};
      file_ops.push_back(std::string(kNames[static_cast<int>(op)]) + " " + std::string(name));
      return 0;
    });
  }

  // The slot's bytes of a file of `length`-byte records.
  std::string slot_bytes(const std::string& file, int slot, std::size_t length) const {
    return h.file(file).substr(static_cast<std::size_t>(slot - 1) * length, length);
  }
  std::string index_slot(int slot) const { return slot_bytes("INDEX.ZD0", slot, 36); }
  std::string data_slot(int slot) const { return slot_bytes("DATA.ZD0", slot, 254); }
};

struct RecordsTest : ::testing::Test, NamesFile {};

}  // namespace cardoro::testing
