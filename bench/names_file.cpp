/*
 * Builds a full names file in one directory and copies its data files to another. The demo file is
 * created first and loaded into a State, then filler records are added until the count reaches
 * kRecords. A filler record is computed from its number alone, with no random source, so repeated
 * builds get the same filler. Copying reads a file whole at its current size and replaces the
 * target's file of that name.
 */
#include "names_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <stdexcept>

#include "core/program.hpp"
#include "state/state.hpp"
#include "store/data_directory.hpp"
#include "store/data_files.hpp"
#include "store/help_file.hpp"
#include "store/index_maintenance.hpp"
#include "store/names_file_loader.hpp"

namespace cardoro::bench {

namespace {

constexpr const char* kFirstNames[] = {"Ada",  "Ben",  "Cora",  "Dev",  "Edna", "Finn", "Gwen",
                                       "Hal",  "Iris", "Jude",  "Kai",  "Lena", "Milo", "Nora",
                                       "Otto", "Pia",  "Quinn", "Rosa", "Saul", "Tess", "Uma",
                                       "Vic",  "Wren", "Xavi",  "Yara", "Zeke"};
constexpr const char* kLastNames[] = {"Alder", "Brook",  "Carver", "Drake",   "Ellery",
                                      "Frost", "Gale",   "Hart",   "Irving",  "Jarvis",
                                      "Keane", "Lowell", "Marsh",  "Norwood", "Oakes",
                                      "Pryor", "Quill",  "Reeve",  "Sloane",  "Thorne"};
constexpr const char* kStreets[] = {"Orchard Lane",  "Harbor Road", "Mill Street", "Birch Row",
                                    "Summit Avenue", "Quay Street", "Meadow Lane"};
constexpr const char* kTowns[] = {"Millbrook, VT 05701", "Salem, MA 01970", "Erie, PA 16501",
                                  "Boise, ID 83702",     "Dover, DE 19901", "Bath, ME 04530"};
constexpr const char* kCategories[] = {"F", "RH", "W", "C", "S", "FH", "N", "RW"};

template <typename T, std::size_t N>
const char* pick(const T (&table)[N], int n) {
  // The index wraps, so n may exceed the table but must not be negative. With the 26 first names,
  // n = 27 gives entry 1, "Ben".
  return table[static_cast<std::size_t>(n) % N];
}

// Record n of the filler: mostly people, every fifth a firm, each with a full address.
NameRecord filler_record(int n) {
  NameRecord record;
  const bool firm = n % 5 == 4;
  record.record_type = firm ? "b" : "p";
  if (firm) {
    // A firm's n ends in 4 or 9, so only four last names come up here; the number keeps the keys
    // apart, as in "Ellery & Sons 4" and "Ellery & Sons 24".
    record.key = std::string(pick(kLastNames, n)) + " & Sons " + std::to_string(n);
    record.name = std::string(pick(kLastNames, n)) + " & Sons Hardware";
  } else {
    // The n / 20 term shifts the last names by one after each 20 records, so the sequence does not
    // simply repeat. Record 1 takes entry 7, "Hart"; record 21 takes 148 % 20 = 8, "Irving".
    record.key = pick(kLastNames, n * 7 + n / 20);
    record.name = pick(kFirstNames, n * 3);
  }
  char phone[20];
  // The product is taken before the remainder: n = 99 gives 3663 + 1000, so "(555) 019-4663". The
  // text is 14 characters and fits the buffer with its ending null.
  std::snprintf(phone, sizeof phone, "(555) %03d-%04d", 10 + n % 90, 1000 + n * 37 % 9000);
  record.phone = phone;
  record.address_lines[0] = std::to_string(10 + n * 13 % 900) + " " + pick(kStreets, n);
  record.address_lines[1] = pick(kTowns, n * 5);
  record.text_lines[0] = "Met in " + std::to_string(1975 + n % 15);
  record.categories = pick(kCategories, n);
  record.resort = n % 3 == 0 ? std::to_string(n % 10) : "";
  return record;
}

}  // namespace

void make_full_names_file(const std::string& directory) {
  DataDirectory dir(directory);
  std::FILE* quiet = std::fopen("/dev/null", "w");
  if (quiet == nullptr) throw std::runtime_error("cannot open /dev/null");
  create_demo_names_file(dir, quiet);
  std::fclose(quiet);

  State state;
  state.data_dir = &dir;
  load_data_files(state);
  // Numbering goes on from the records already loaded. The loop counts n, not RecordCount, so an
  // add that does not raise the count cannot keep it running; the check below catches that.
  for (int n = state.RecordCount; n < kRecords; ++n) add_record(state, filler_record(n), "123189");
  if (state.RecordCount != kRecords) throw std::runtime_error("the names file did not fill up");
}

std::string whole_file(const DataDirectory& dir, std::string_view name) {
  struct stat status {};
  // The name is looked up relative to the directory's open descriptor, and the std::string
  // supplies the ending null that a string_view need not have.
  if (::fstatat(dir.fd(), std::string(name).c_str(), &status, 0) != 0)
    throw std::runtime_error("cannot read " + std::string(name));
  return dir.read_at(name, 0, static_cast<std::size_t>(status.st_size));
}

void copy_names_file(const std::string& from, const std::string& to) {
  DataDirectory source(from);
  DataDirectory target(to);
  const std::string_view names[] = {data_file_name,  index_file_name,    count_file_name,
                                    setup_file_name, category_file_name, help_file_name};
  for (const std::string_view name : names) {
    // A file the source lacks is skipped, so one of that name already in the target stays as it
    // was.
    if (source.exists(name)) target.replace_file(name, whole_file(source, name));
  }
}

}  // namespace cardoro::bench
