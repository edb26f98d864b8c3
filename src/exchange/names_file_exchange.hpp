// Export of the names file to, and import into it from, the files of other address books: the
// commands `cardoro --export vcard|csv` and `cardoro --import FILE`.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/record_contacts.hpp"
#include "state/state.hpp"
#include "store/names_file_loader.hpp"

namespace cardoro {

class DataDirectory;

enum class ExchangeFormat { Vcard, Csv };

// Files larger than this are not contact files for a names file of 100 records.
inline constexpr std::size_t max_contact_file_bytes = 64u << 20;

// Every live record of the loaded names file, in slot order.
std::string export_names_file(State& state, ExchangeFormat format);

struct ImportedRecord {
  int slot = 0;
  FittedRecord fitted;
};

struct ImportReport {
  std::vector<ImportedRecord> added;
  std::vector<std::size_t> nameless_lines;  // contacts without any name, not added
  std::vector<FittedRecord> groups;         // group cards, lists of contacts and no people
  int live_records = 0;                     // in the names file afterwards
};

// Reads the contact file, fits every contact into a record and adds each through the screen
// program's save path: the lowest deleted slot first, the DATA record before its index entry,
// each on the disk, COUNT.ZD0 when the count grows. Dates are today's (`system_date` as
// "MM-DD-YYYY"), as for a record added on the screen. A malformed file, or more contacts than the
// names file has room for, is a Stop before anything is written.
ImportReport import_contacts(State& state, std::string_view file_name, std::string_view bytes,
                             std::string_view system_date);

// What the import added, and what it cut, replaced or left out, contact by contact.
std::string import_summary(const ImportReport& report, std::string_view file_name);

// The bytes of the file at `path`, which may be any file the user names; a file larger than
// max_contact_file_bytes is a Stop.
std::string read_contact_file(const std::string& path);

// The two commands on the data directory, which they lock as the screen program does; they open
// the names file with load_names_file, which leaves the settings unread.
void run_export(DataDirectory& dir, ExchangeFormat format, std::FILE* out);
// `from_encoding`, when not empty, is the file's encoding as iconv names it.
void run_import(DataDirectory& dir, const std::string& path, std::string_view system_date,
                std::FILE* out, const std::string& from_encoding = "");

}  // namespace cardoro
