#include <string>
#include <string_view>

#include "core/program.hpp"
#include "state/state.hpp"
#include "store/category_file.hpp"
#include "store/count_file.hpp"
#include "store/data_directory.hpp"
#include "store/data_files.hpp"
#include "store/help_file.hpp"
#include "store/setup_file.hpp"

namespace cardoro {

namespace {

// Light grey on blue, page ends by blank lines, 3-inch labels, and an address book of two
// 40-character columns four blanks apart with 48 lines a page.
constexpr SetupSettings kStarterSettings = {7, 1, 0, 3, 1, 40, 4, 48};

// A few categories most people use; the rest are left free.
CategoryTable starter_categories() {
  const std::pair<const char*, const char*> starters[] = {
      {"F", "Family"},    {"R", "Friends"},       {"W", "Work"},    {"C", "Clients"},
      {"S", "Suppliers"}, {"H", "Holiday cards"}, {"D", "Doctors"}, {"N", "Neighbours"},
  };
  CategoryTable table;
  int k = 1;
  for (const auto& [code, description] : starters) {
    table.code(k) = code;
    table.description(k) = description;
    ++k;
  }
  return table;
}

// Where a names file holds records but its count is gone, a new count of 0 would let the next
// record saved overwrite record 1: the set-up refuses instead, and writes nothing.
void refuse_new_count_beside_records(const DataDirectory& dir) {
  if (dir.exists(count_file_name)) return;
  for (const std::string_view name : {index_file_name, data_file_name})
    if (dir.exists(name))
      throw Stop{std::string(count_file_name) + " is missing, but " + std::string(name) +
                     " holds records: a new count of 0 would let new records overwrite them. "
                     "Nothing was written",
                 1};
}

}  // namespace

void create_new_installation(DataDirectory& dir, std::FILE* report) {
  refuse_new_count_beside_records(dir);
  const std::pair<std::string_view, std::string> files[] = {
      {count_file_name, encode_count_file(0)},
      {setup_file_name, encode_setup_file(kStarterSettings)},
      {category_file_name, encode_category_file(starter_categories())},
      {help_file_name, std::string(builtin_help_file())},
  };
  for (const auto& [name, bytes] : files) {
    const bool written = dir.create_file(name, bytes);
    std::fprintf(report, "%.*s %s\n", static_cast<int>(name.size()), name.data(),
                 written ? "written" : "already there: kept as it is");
  }
}

}  // namespace cardoro
