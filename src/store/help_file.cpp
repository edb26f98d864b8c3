/*
 * Cuts one help page out of the data directory's file, or the built-in copy when there is none,
 * into lines of fixed width.
 */
#include "store/help_file.hpp"

#include <algorithm>
#include <cstdint>

#include "store/data_directory.hpp"

namespace cardoro {

namespace {

std::string read_record(const DataDirectory& dir, int page) {
  const std::uint64_t offset = static_cast<std::uint64_t>(page - 1) * help_file_record_length;
  if (dir.exists(help_file_name))
    return dir.read_at(help_file_name, offset, help_file_record_length);
  const std::string_view builtin = builtin_help_file();
  if (offset >= builtin.size()) return "";
  return std::string(builtin.substr(offset, help_file_record_length));
}

}  // namespace

HelpPage read_help_page(const DataDirectory& dir, int page) {
  const std::string record = page >= 1 ? read_record(dir, page) : "";
  HelpPage lines;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    // The clamp keeps substr from throwing on a short record: of 100 bytes, k = 2 gets 24 and 14
    // blanks, k = 3 starts at 100 and is blank.
    const std::size_t start = std::min(k * help_line_length, record.size());
    lines[k] = record.substr(start, help_line_length);
    lines[k].resize(help_line_length, ' ');
  }
  return lines;
}

}  // namespace cardoro
