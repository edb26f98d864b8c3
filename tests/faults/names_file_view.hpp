// What a names file holds as the program reads it back, slot by slot, and the rules by which a
// names file caught in the middle of a save is judged against the files before and after it.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "state/state.hpp"

namespace cardoro::testing {

// The bytes of every plain file of a directory, by name; the temporary files of whole-file
// rewrites (their names begin with a dot) left out.
using FileSnapshot = std::map<std::string, std::string>;

FileSnapshot snapshot_of(const std::string& directory);
void restore_snapshot(const std::string& directory, const FileSnapshot& files);

// One slot as start-up and the record reader give it.
struct SlotView {
  bool present = false;  // within RecordCount
  IndexEntry entry;
  NameRecord record;  // read whole, for a live slot only
  bool live() const { return present && !is_deleted(entry); }
};

struct NamesFileView {
  std::optional<std::string> stop;  // why the files did not load
  int record_count = 0;
  int deleted_count = 0;
  std::array<SlotView, names_file_capacity + 1> slots{};
  SetupSettings settings;
  CategoryTable categories;
};

// Loads the directory the way start-up does, then reads every live slot.
NamesFileView view_of_directory(const std::string& directory);
NamesFileView view_of_snapshot(const FileSnapshot& files);

// Equal for the program: both absent, both deleted (whatever their old bytes), or both live with
// the same index entry; the DATA fields of the record's layout equal.
bool same_index(const SlotView& a, const SlotView& b);
bool same_fields(const SlotView& a, const SlotView& b);
std::string describe(const SlotView& slot);

// The faults with which a names file caught between `before` and `after` (the files before and
// after one operation) departs from both: each slot must be entirely the one or the other, except
// that a Change stopped between its two writes may hold the new record under its old index entry;
// each whole-file rewrite must be the old file or the new one. Empty when there is none.
std::vector<std::string> departures(const FileSnapshot& caught, const FileSnapshot& before,
                                    const FileSnapshot& after);

// A names file of `slots` records (personal, business and notecards in turn, each with texts of
// its own), of which the slots in `deleted` are deleted; categories A and B, the starter settings.
FileSnapshot sample_names_file(int slots, const std::vector<int>& deleted = {});

}  // namespace cardoro::testing
