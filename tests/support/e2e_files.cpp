/*
 * Prepares data directories for tests that drive the real binary, using the program's own encoders
 * so that the bytes match what it reads. A chosen set of records is laid over a complete new
 * installation, which supplies the remaining files. The small helpers read and write whole files,
 * pad text and bring a terminal session to the main menu.
 */
#include "support/e2e_files.hpp"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "core/program.hpp"
#include "store/count_file.hpp"
#include "store/data_directory.hpp"
#include "store/data_record.hpp"
#include "store/index_file.hpp"
#include "store/index_key.hpp"

namespace cardoro::testing {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("no file " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

// The stream handed to create_new_installation leads to /dev/null, which keeps its text out of the
// test's output.
void install_new_names_file(const std::string& directory) {
  DataDirectory data(directory);
  std::FILE* quiet = std::fopen("/dev/null", "w");
  create_new_installation(data, quiet);
  std::fclose(quiet);
}

// The new installation must come first, since the three writes at the end replace its files.
void install_names_file(const std::string& directory, const std::vector<NameRecord>& records) {
  install_new_names_file(directory);
  std::string data, index;
  // A copy, so that the dates filled in below do not reach the caller's records. One pass appends
  // to both strings, which keeps a record's data and index entry in the same slot.
  for (NameRecord record : records) {
    if (record.date_added.empty()) record.date_added = "123189";
    if (record.date_changed.empty()) record.date_changed = "99";
    data += encode_data_record(record);
    const std::string key =
        is_personal(record) ? personal_index_key(record.key, record.name) : record.key;
    index += encode_index_entry({record.record_type + record.categories, key, record.resort});
  }
  write_file(directory + "/DATA.ZD0", data);
  write_file(directory + "/INDEX.ZD0", index);
  write_file(directory + "/COUNT.ZD0", encode_count_file(static_cast<int>(records.size())));
}

// Width counts bytes: "abc" to 5 gains two fill characters, "abcdef" to 4 loses ef.
std::string padded(const std::string& text, std::size_t width, char fill) {
  std::string field = text.substr(0, width);
  field.resize(width, fill);
  return field;
}

bool pass_opening_page(TmuxSession& tmux) {
  if (!tmux.wait_for("(Push any key to continue)")) return false;
  tmux.send_keys({"x"});
  return tmux.wait_for("Enter desired value:");
}

}  // namespace cardoro::testing
