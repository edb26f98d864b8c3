// A names file for the print tests: records written through the store's encoders into DATA.ZD0
// and the in-memory index, a selection of them, and the printer bytes a run sent. Expected bytes
// are spelled out from the layout rules; the helpers here only save counting blanks.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "state/operations.hpp"
#include "store/data_record.hpp"
#include "store/index_key.hpp"
#include "support/harness.hpp"

namespace cardoro::testing {

inline std::string spaces(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}

// The text followed by blanks up to `width` characters.
inline std::string pad(const std::string& text, int width) {
  return text + spaces(width - static_cast<int>(text.size()));
}

// One printed line: its characters and CR LF.
inline std::string line(const std::string& text) {
  return text + "\r\n";
}

// `n` feed lines, each one blank.
inline std::string feed(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += " \r\n";
  return out;
}

// Runs `action` until it waits for a key that the script does not hold; an action that returns
// instead fails the test.
template <typename Action>
void run_until_waiting(Harness& h, Action action) {
  try {
    action(h.state);
    ADD_FAILURE() << "ended without waiting for a key";
  } catch (const Stop& stop) {
    EXPECT_EQ(stop.message, ScriptedTerminal::kOutOfKeys);
  }
}

struct PrintTest : ::testing::Test {
  Harness h;
  std::string data;

  void SetUp() override {
    h.state.SetupSettings = {7, 1, 0, 2, 1, 40, 4, 48};
    h.state.status_text = "Print, 1 Up Labels";
    h.state.current_operation = operation::kPrint;
  }

  // Adds the record in the next slot of the names file; returns the slot.
  int add(NameRecord record, const std::string& resort = "") {
    const int slot = ++h.state.RecordCount;
    if (record.date_added.empty()) record.date_added = "123189";
    if (record.date_changed.empty()) record.date_changed = "99";
    data += encode_data_record(record);
    h.write_file("DATA.ZD0", data);
    IndexEntry& entry = h.state.KeyIndex[static_cast<std::size_t>(slot)];
    entry.type_and_categories = record.record_type + record.categories;
    entry.key = is_personal(record) ? personal_index_key(record.key, record.name) : record.key;
    entry.resort = resort;
    return slot;
  }

  // A personal ("p") or business ("b") record.
  static NameRecord name_record(const char* type, const std::string& key, const std::string& name,
                                const std::vector<std::string>& address, const std::string& phone) {
    NameRecord r;
    r.record_type = type;
    r.key = key;
    r.name = name;
    r.phone = phone;
    for (std::size_t i = 0; i < address.size(); ++i) r.address_lines[i] = address[i];
    return r;
  }

  int add_person(const std::string& first, const std::string& last,
                 const std::vector<std::string>& address = {}, const std::string& phone = "") {
    return add(name_record("p", last, first, address, phone));
  }

  int add_business(const std::string& key, const std::string& name,
                   const std::vector<std::string>& address = {}, const std::string& phone = "") {
    return add(name_record("b", key, name, address, phone));
  }

  int add_notecard(const std::string& key, std::vector<std::string> lines) {
    NameRecord r;
    r.record_type = "n";
    r.key = key;
    for (std::size_t i = 0; i < lines.size(); ++i) r.text_lines[i] = lines[i];
    return add(r);
  }

  void select(std::initializer_list<int> slots) {
    h.state.selection_count = 0;
    for (const int slot : slots)
      h.state.SelectionList[static_cast<std::size_t>(++h.state.selection_count)] =
          static_cast<std::int16_t>(slot);
  }

  void select_all() {
    h.state.selection_count = 0;
    for (int slot = 1; slot <= h.state.RecordCount; ++slot)
      h.state.SelectionList[static_cast<std::size_t>(++h.state.selection_count)] =
          static_cast<std::int16_t>(slot);
  }

  const std::string& printed() const { return h.printer_sink.bytes; }

  // Runs `action` until it returns; a key script that runs out fails the test.
  template <typename Action>
  void run(Action action) {
    try {
      action(h.state);
    } catch (const Stop& stop) {
      ADD_FAILURE() << "stopped: " << stop.message << "\n" << h.dump();
    }
    EXPECT_EQ(h.terminal.keys_left(), 0u) << h.dump();
  }
};

}  // namespace cardoro::testing
