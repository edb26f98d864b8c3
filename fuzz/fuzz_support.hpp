// What the fuzz targets share: temporary data directories on a memory file system, an input cut
// into data files, start-up's loader, and the checks that end a run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/contact.hpp"
#include "state/state.hpp"
#include "support/harness.hpp"

namespace cardoro::fuzzing {

using Files = std::map<std::string, std::string>;

// Reports the broken expectation and aborts: libFuzzer keeps the input that did it.
[[noreturn]] void fail(const std::string& what);
inline void expect(bool holds, const std::string& what) {
  if (!holds) fail(what);
}

// Temporary directories (the harness's among them) go to /dev/shm where there is one and TMPDIR
// names no other place: a save syncs every write, which costs nothing there.
void use_memory_file_system();

// One data directory for every input of the run, emptied and filled anew each time.
class ScratchDirectory {
 public:
  ScratchDirectory();
  const std::string& path() const { return directory_->path(); }
  void fill(const Files& files);
  // Every file of the directory, by name, with its bytes.
  Files files() const;

 private:
  std::unique_ptr<testing::TempDir> directory_;
};

// The input cut at every occurrence of kFileSeparator, the pieces given these names in order; a
// name without a piece stays out (a missing file), an empty piece is an empty file.
inline constexpr std::string_view kFileSeparator = "|=|";
Files split_into_files(std::string_view input, const std::vector<std::string>& names);

// A stop of a reader names its condition and, in parentheses at the end, the file.
void expect_file_stop(const Stop& stop, std::string_view file);

// `record` as the record reader gives it back from its own layout (fields cut to their widths,
// trailing blanks removed where the reader removes them).
NameRecord stored_form(const NameRecord& record);

// The fields of the record's layout are equal; "" or what differs.
std::string field_difference(const NameRecord& a, const NameRecord& b);

// What a contact file reader gives for `bytes`: every contact, or its first fault with a line of
// the file and no contact at all, within the limits it holds every file to.
void check_parsed_contacts(std::string_view bytes, const ParsedContacts& parsed);

// The first field in which `got` differs from `expected`, or "": the line where a contact began in
// its file is no field of the contact.
std::string contact_difference(const Contact& expected, const Contact& got);

// The contacts a reader gave, written by the format's writer and read back by the reader: as many
// contacts, each equal field for field to `as_read_back` of the one written (what the format keeps
// of it).
using ContactWriter = std::string (*)(const std::vector<Contact>&);
using ContactReader = ParsedContacts (*)(std::string_view);
void check_round_trip(const ParsedContacts& parsed, ContactWriter write, ContactReader read,
                      Contact (*as_read_back)(const Contact&));

}  // namespace cardoro::fuzzing
