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

// Every live record of the loaded names file, in slot order, each with its UID; the names file's
// identity file is written when it is missing, so that every later export gives the same UIDs.
std::string export_names_file(State& state, ExchangeFormat format);

struct ImportedRecord {
  int slot = 0;
  FittedRecord fitted;
};

struct ImportReport {
  std::vector<ImportedRecord> added;
  std::vector<ImportedRecord> updated;      // the record of the contact's UID, which differed
  std::vector<ImportedRecord> unchanged;    // the record of the contact's UID, the same already
  std::vector<ImportedRecord> duplicates;   // no UID of the names file, but a record's equal
  std::vector<std::size_t> nameless_lines;  // contacts without any name, not added
  std::vector<FittedRecord> groups;         // group cards, lists of contacts and no people
  int live_records = 0;                     // in the names file afterwards
  bool dry_run = false;                     // nothing was written
  std::size_t label_width = 0;  // characters of a label line by Setup; 0: SETUP.ZD0 unreadable
};

// Reads the contact file and fits every contact into a record. A contact whose UID is a live
// record's updates that record as Change would (its changed date today's) when they differ, and
// is skipped when they do not; a contact without such a UID that equals a live record (type,
// key, name and phone) is skipped as a duplicate; every other one is added through the screen
// program's save path: the lowest deleted slot first, the DATA record before its index entry,
// each on the disk, COUNT.ZD0 when the count grows, dated today (`system_date` as "MM-DD-YYYY"),
// keeping the UID it brought. A malformed file, a UID given to two contacts, or more new
// contacts than the names file has room for, is a Stop before anything is written. A dry run
// writes nothing and reports what the import would do.
ImportReport import_contacts(State& state, std::string_view file_name, std::string_view bytes,
                             std::string_view system_date, bool dry_run = false);

// What the import added, updated and skipped, what it cut, replaced or left out, contact by
// contact, and the records whose name or address lines are longer than the label width.
std::string import_summary(const ImportReport& report, std::string_view file_name);

// What fitting the added and updated contacts cut, replaced or left out, contact by contact; or
// that nothing was.
std::string fitting_summary(const ImportReport& report);

// The bytes of the file at `path`, which may be any file the user names; a file larger than
// max_contact_file_bytes is a Stop.
std::string read_contact_file(const std::string& path);

// How `--import` reads its file: `from_encoding`, when not empty, is the file's encoding as iconv
// names it (when empty, a file that is plainly UTF-16 is read as such, any other as UTF-8); the
// text it gives is held to max_contact_file_bytes as the file is. A dry run writes nothing.
struct ImportOptions {
  bool dry_run = false;
  std::string from_encoding;
};

// The two commands on the data directory, which they lock as the screen program does; they open
// the names file with load_names_file, which leaves the settings unread.
void run_export(DataDirectory& dir, ExchangeFormat format, std::FILE* out);
void run_import(DataDirectory& dir, const std::string& path, std::string_view system_date,
                std::FILE* out, const ImportOptions& options = {});

}  // namespace cardoro
