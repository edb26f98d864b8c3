/*
 * Gives the exchange tests results they can compare as plain values: printed text with a status,
 * one line per live record, and file contents by name. A query runs inside the test process on a
 * DataDirectory of its own, while run_cardoro starts the real binary through the shell.
 * live_records walks the slots of a loaded State and reads each live one into state.record, so it
 * changes the State it is given.
 */
#include "exchange_fixture.hpp"

#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "store/data_directory.hpp"
#include "store/read_record.hpp"

namespace cardoro::testing {

namespace {

std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

QueryOutput QueryNamesFile::run(std::string_view text, QueryForm form) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  int status = -1;
  {
    DataDirectory dir(h.dir());
    status = run_query(dir, text, form, out);
  }
  // The stream sets buffer and size when it is flushed or closed, so it must be closed before they
  // are read. The buffer then belongs to the caller, who frees it after the copy.
  std::fclose(out);
  std::string printed(buffer, size);
  std::free(buffer);
  return {printed, status};
}

std::vector<std::string> live_records(State& state) {
  std::vector<std::string> records;
  // Slots count from 1, and deleted ones still count towards RecordCount, so they are skipped
  // here.
  for (int slot = 1; slot <= state.RecordCount; ++slot) {
    const IndexEntry& entry = state.KeyIndex[static_cast<std::size_t>(slot)];
    if (is_deleted(entry)) continue;
    state.current_record = static_cast<std::int16_t>(slot);
    state.which_data = 0;
    read_record(state);
    const NameRecord& r = state.record;
    std::string line = entry.type_and_categories + "|" + entry.key + "|" + entry.resort + "|" +
                       r.name + "|" + r.phone;
    for (const std::string& address : r.address_lines) line += "|" + address;
    // A personal or business record has four comment lines; the reader leaves the other three.
    const std::size_t lines = is_notecard(r) ? 7 : 4;
    for (std::size_t i = 0; i < lines; ++i) line += "|" + r.text_lines[i];
    records.push_back(line);
  }
  return records;
}

std::map<std::string, std::string> files_in(const std::string& directory) {
  std::map<std::string, std::string> files;
  DIR* listing = ::opendir(directory.c_str());
  // A directory that can't be opened gives an empty map, just like one without plain files.
  if (listing == nullptr) return files;
  while (const dirent* entry = ::readdir(listing))
    if (entry->d_type == DT_REG) files[entry->d_name] = read_all(directory + "/" + entry->d_name);
  ::closedir(listing);
  return files;
}

CommandRun run_cardoro(const std::string& directory, const std::string& arguments) {
  return run_command(shell_quote(CARDORO_BINARY) + " " + arguments, directory);
}

}  // namespace cardoro::testing
