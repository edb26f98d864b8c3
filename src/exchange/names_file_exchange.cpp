#include "exchange/names_file_exchange.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include <map>
#include <optional>
#include <utility>

#include "exchange/contact_file.hpp"
#include "exchange/csv_writer.hpp"
#include "exchange/names_file_changes.hpp"
#include "exchange/record_identity.hpp"
#include "exchange/text_encoding.hpp"
#include "exchange/text_lines.hpp"
#include "exchange/vcard_writer.hpp"
#include "state/label_lines.hpp"
#include "store/data_directory.hpp"
#include "store/date_stamps.hpp"
#include "store/index_maintenance.hpp"
#include "store/setup_file.hpp"
#include "text/cp437.hpp"
#include "text/plurals.hpp"

namespace cardoro {

namespace {

int live_records(const State& state) {
  return state.RecordCount - state.DeletedCount;
}

// "3, 7, 10-14"
std::string slot_list(const std::vector<ImportedRecord>& added) {
  std::string text;
  for (std::size_t i = 0; i < added.size();) {
    // j moves to the last slot of an unbroken run. A run of two is written as a pair, a longer one
    // as a range: slots 3, 4, 7, 8, 9 give "3, 4, 7-9".
    std::size_t j = i;
    while (j + 1 < added.size() && added[j + 1].slot == added[j].slot + 1) ++j;
    if (!text.empty()) text += ", ";
    text += std::to_string(added[i].slot);
    if (j > i) text += (j == i + 1 ? ", " : "-") + std::to_string(added[j].slot);
    i = j + 1;
  }
  return text;
}

std::string records(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " record" : " records");
}

template <typename Items, typename Text>
std::string joined_as(const Items& items, std::string_view separator, Text text) {
  std::vector<std::string> pieces;
  for (const auto& item : items) pieces.push_back(text(item));
  return joined(pieces, separator);
}

// ", and 3 more characters"
std::string and_more(std::size_t count, std::string_view thing) {
  if (count == 0) return "";
  return ", and " + plural(count, "more " + std::string(thing));
}

// One section of the summary: a heading and a line for each record that has something in it.
template <typename Describe>
void add_section(std::string& out, const ImportReport& report, std::string_view heading,
                 Describe describe) {
  // Gathered apart from out, so that the heading appears only when some record has a line under
  // it. Duplicates and unchanged records are not gone through, as nothing of theirs is written.
  std::string lines;
  for (const auto* records : {&report.added, &report.updated})
    for (const ImportedRecord& record : *records) {
      const std::string what = describe(record.fitted.notes);
      if (what.empty()) continue;
      lines += "  line " + std::to_string(record.fitted.line) + ", " + record.fitted.label + ": " +
               what + "\n";
    }
  if (!lines.empty()) out += std::string(heading) + "\n" + lines;
}

// "Ann Lee (slot 3), Acme (slot 5)"
std::string by_name(const std::vector<ImportedRecord>& records) {
  return joined_as(records, ", ", [](const ImportedRecord& record) {
    return record.fitted.label + " (slot " + std::to_string(record.slot) + ")";
  });
}

// The characters of a label line by the label width set in Setup, as the form warns of; 0 when
// SETUP.ZD0 cannot be read, which does not stop an import, as it needs no settings of its own.
std::size_t setup_label_width(State& state) {
  try {
    load_setup_settings(state);
  } catch (const Stop&) {
    return 0;
  }
  return static_cast<std::size_t>(
      label_width_table[static_cast<std::size_t>(state.SetupSettings.label_width_choice)]);
}

// A line for each added or changed record with a name or address line that its label would cut,
// measured as the form measures the lines it warns of.
std::string longer_than_labels(const ImportReport& report) {
  if (report.label_width == 0) return "";
  std::string out;
  for (const auto* records : {&report.added, &report.updated})
    for (const ImportedRecord& record : *records) {
      if (is_notecard(record.fitted.record)) continue;
      std::vector<std::string> quoted;
      for (const std::string& line : label_lines(record.fitted.record))
        if (line.size() > report.label_width) quoted.push_back("\"" + cp437_to_utf8(line) + "\"");
      if (quoted.empty()) continue;
      out += "Longer than a label line of " + plural(report.label_width, "character") +
             " (the label width set in Setup): " + record.fitted.label + " (slot " +
             std::to_string(record.slot) + "), " + joined(quoted, ", ") + ".\n";
    }
  return out;
}

// A UID names one contact: a file that gives it to two cannot say which of them is meant.
void refuse_repeated_uids(const std::vector<Contact>& contacts, std::string_view file_name) {
  // The keys are views into contacts, which outlives the map. emplace leaves an existing entry
  // alone, so the message names the line of the first contact with that UID.
  std::map<std::string_view, std::size_t> first_line;
  for (const Contact& contact : contacts) {
    if (contact.uid.empty()) continue;
    const auto [first, added] = first_line.emplace(contact.uid, contact.line);
    if (!added)
      throw Stop{std::string(file_name) + ", line " + std::to_string(contact.line) +
                     ": the UID of the contact at line " + std::to_string(first->second) +
                     " again. Nothing was imported.",
                 1};
  }
}

// The export's text goes out this many bytes at a time, so that its buffer stays a few pages.
constexpr std::size_t kExportPiece = 8192;

Stop too_large_to_import(const std::string& path) {
  return Stop{path + " is larger than " + std::to_string(max_contact_file_bytes >> 20) +
                  " MB: not a contact file for a names file. Nothing was imported.",
              1};
}

// The names file's identity, written when it is missing before any card goes out, so that an
// export that cannot keep its UIDs writes none.
NamesFileIdentity identity_for_export(State& state) {
  NamesFileIdentity identity = load_identity(*state.data_dir);
  if (!identity.on_disk) save_identity(*state.data_dir, identity);
  return identity;
}

// The cards of every live record, appended to `out`; `full(out)` is called whenever it holds
// `piece` bytes or more, and may empty it. A card needs nothing of the other records, so each is
// written as soon as its record is read.
template <typename Full>
void export_vcards(State& state, NamesFileIdentity& identity, std::string& out, std::size_t piece,
                   Full full) {
  VcardAppender cards(out);
  // One contact made over and over, in the room of the one before.
  Contact contact;
  bool given = false;
  for_each_live_record(state, identity, [&](LiveRecord& live) {
    given |= keep_given_uid(identity, live.slot, live.record.date_added, live.uid);
    contact_of_record(live.record, state.CategoryTable, contact);
    std::swap(contact.uid, live.uid);
    cards.append(contact);
    if (out.size() >= piece) full(out);
  });
  // Kept after the one pass over the records: a UID given out is made from the record alone, so
  // an export whose keeping fails gives the same ones again until the record changes.
  save_given_uids(*state.data_dir, identity, given);
}

// The CSV file's header names the columns that all the records together need.
std::string export_csv(State& state, NamesFileIdentity& identity) {
  std::vector<Contact> contacts;
  contacts.reserve(static_cast<std::size_t>(live_records(state)));
  bool given = false;
  for_each_live_record(state, identity, [&](LiveRecord& live) {
    given |= keep_given_uid(identity, live.slot, live.record.date_added, live.uid);
    Contact& contact = contacts.emplace_back(contact_of_record(live.record, state.CategoryTable));
    contact.uid = std::move(live.uid);
  });
  save_given_uids(*state.data_dir, identity, given);
  return write_csv(contacts);
}

}  // namespace

std::string export_names_file(State& state, ExchangeFormat format) {
  NamesFileIdentity identity = identity_for_export(state);
  if (format == ExchangeFormat::Csv) return export_csv(state, identity);
  std::string out;
  out.reserve(static_cast<std::size_t>(live_records(state)) * vcard_bytes_per_card);
  export_vcards(state, identity, out, std::string::npos, [](std::string&) {});
  return out;
}

ImportReport import_contacts(State& state, std::string_view file_name, std::string_view bytes,
                             std::string_view system_date, bool dry_run) {
  const ParsedContacts parsed = parse_contact_file(bytes);
  if (parsed.error)
    throw Stop{std::string(file_name) + ", line " + std::to_string(parsed.error->line) + ": " +
                   parsed.error->message + ". Nothing was imported.",
               1};
  refuse_repeated_uids(parsed.contacts, file_name);

  NamesFileIdentity identity = load_identity(*state.data_dir);
  const std::vector<LiveRecord> live = read_live_records(state, identity);
  const auto by_uid = slots_by_uid(live);
  const auto stored_in = [&live](int slot) -> const NameRecord& {
    for (const LiveRecord& record : live)
      if (record.slot == slot) return record.record;
    throw Stop{"Record number " + std::to_string(slot) + " is not live", 1};
  };

  ImportReport report;
  report.dry_run = dry_run;
  report.label_width = setup_label_width(state);
  struct Addition {
    FittedRecord fitted;
    std::string uid;
  };
  std::vector<Addition> additions;
  for (const Contact& contact : parsed.contacts) {
    FittedRecord record = fit_contact(contact, state.CategoryTable, OwnPhoneKind::InACommentLine);
    if (contact.kind == ContactKind::Group) {
      report.groups.push_back(std::move(record));
      continue;
    }
    if (!record.has_name) {
      report.nameless_lines.push_back(record.line);
      continue;
    }
    if (const auto known = by_uid.find(contact.uid);
        !contact.uid.empty() && known != by_uid.end()) {
      const int slot = known->second;
      (same_content(record.record, stored_in(slot)) ? report.unchanged : report.updated)
          .push_back({slot, std::move(record)});
    } else if (const LiveRecord* twin = duplicate_of(record.record, live)) {
      report.duplicates.push_back({twin->slot, std::move(record)});
    } else {
      additions.push_back({std::move(record), contact.uid});
    }
  }
  const auto room = static_cast<std::size_t>(free_slots(state));
  if (additions.size() > room)
    throw Stop{"The names file has room for " + std::to_string(room) + " more " +
                   (room == 1 ? "record" : "records") + ", but " + std::string(file_name) +
                   " holds " + std::to_string(additions.size()) +
                   " new contacts. Nothing was imported.",
               1};

  if (dry_run) {
    const std::vector<int> slots = slots_for_additions(state, additions.size());
    for (std::size_t i = 0; i < additions.size(); ++i)
      report.added.push_back({slots[i], std::move(additions[i].fitted)});
    report.live_records = live_records(state) + static_cast<int>(additions.size());
    return report;
  }
  const std::string today = today_stamp(system_date);
  for (const ImportedRecord& update : report.updated)
    change_in_slot(state, update.slot, update.fitted.record, today);
  for (Addition& addition : additions) {
    const int slot = add_with_uid(state, identity, addition.fitted.record, addition.uid, today);
    report.added.push_back({slot, std::move(addition.fitted)});
  }
  report.live_records = live_records(state);
  return report;
}

std::string import_summary(const ImportReport& report, std::string_view file_name) {
  std::string out;
  if (report.dry_run) out += "A dry run: nothing was written. The import would do this:\n";
  out += "Added " + records(report.added.size()) + " from " + std::string(file_name);
  if (!report.added.empty())
    out += " (" + std::string(report.added.size() == 1 ? "slot " : "slots ") +
           slot_list(report.added) + ")";
  out += std::string(report.dry_run ? "; the names file would then hold "
                                    : "; the names file now holds ") +
         records(static_cast<std::size_t>(report.live_records)) + ".\n";
  if (!report.updated.empty())
    out += "Updated from a changed copy: " + by_name(report.updated) + ".\n";
  if (!report.unchanged.empty())
    out += "Skipped, already in the names file as they are: " + by_name(report.unchanged) + ".\n";
  if (!report.duplicates.empty())
    out += "Skipped as duplicates of a record of the same type, key, name and phone: " +
           by_name(report.duplicates) + ".\n";
  if (!report.nameless_lines.empty())
    out += "Not added, for want of any name: line" +
           std::string(report.nameless_lines.size() == 1 ? " " : "s ") +
           joined_as(report.nameless_lines, ", ",
                     [](std::size_t line) { return std::to_string(line); }) +
           ".\n";
  if (!report.groups.empty())
    out += "Not added, groups of contacts rather than people: " +
           joined_as(report.groups, ", ",
                     [](const FittedRecord& group) {
                       return group.label + " (line " + std::to_string(group.line) + ")";
                     }) +
           ".\n";
  if (report.added.empty() && report.updated.empty())
    return out + (report.dry_run ? "Nothing in the names file would change.\n"
                                 : "Nothing in the names file was changed.\n");
  return out + fitting_summary(report) + longer_than_labels(report);
}

std::string fitting_summary(const ImportReport& report) {
  std::string out;
  add_section(out, report, "Put into comment lines:", [](const FitNotes& notes) {
    return joined(notes.into_comments, "; ");
  });
  // Measured after the first section, because text put into comment lines is kept and not cut: the
  // closing sentence still appears when that section alone has lines.
  const std::size_t length_before = out.size();
  add_section(out, report,
              "Cut to fit:", [](const FitNotes& notes) { return joined(notes.cut, "; "); });
  add_section(out, report, "Left out for want of room:", [](const FitNotes& notes) {
    return joined(notes.left_out, "; ");
  });
  add_section(out, report, "Left out, no place for it:", [](const FitNotes& notes) {
    return joined(notes.no_place, "; ") + and_more(notes.more_no_place, "thing");
  });
  add_section(out, report, "Replaced characters:", [](const FitNotes& notes) {
    return joined_as(notes.replaced.noted, ", ",
                     [](const Replacement& r) { return r.from + " as " + r.to; }) +
           and_more(notes.replaced.others, "character");
  });
  add_section(out, report,
              "Categories not in the category table, left out:", [](const FitNotes& notes) {
                return joined(notes.unknown_categories, ", ") +
                       and_more(notes.more_unknown_categories, "category");
              });
  if (out.size() == length_before) out += "Nothing was cut or replaced.\n";
  return out;
}

// "-" is standard input, read as a pipe is: only as it comes.
std::string read_contact_file(const std::string& path) {
  const auto refusal = [&](int error) {
    return Stop{"Cannot read " + path + ": " + condition_text(error), 1};
  };
  const int fd = path == "-" ? ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0)
                             : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) throw refusal(errno);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) throw refusal(errno);
  if (S_ISDIR(info.st_mode)) throw refusal(EISDIR);
  // A plain file is refused by its size before a byte of it is read; a pipe only as it comes.
  if (S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) > max_contact_file_bytes)
    throw too_large_to_import(path);
  std::string bytes;
  // Taken whole at once: a string doubled as the file comes could hold twice the file.
  if (S_ISREG(info.st_mode)) bytes.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw refusal(errno);
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    if (bytes.size() > max_contact_file_bytes) throw too_large_to_import(path);
  }
  return bytes;
}

void run_export(DataDirectory& dir, ExchangeFormat format, std::FILE* out) {
  dir.lock_exclusive();
  State state;
  state.data_dir = &dir;
  load_names_file(state);
  const auto refusal = [] { return Stop{"Cannot write the export: " + condition_text(errno), 1}; };
  // Each piece in one write past stdio's buffer, which would only copy it and part it in two.
  const int fd = ::fileno(out);
  if (std::fflush(out) != 0) throw refusal();
  const auto write = [&](std::string& text) {
    if (fd < 0) {
      if (std::fwrite(text.data(), 1, text.size(), out) != text.size()) throw refusal();
    } else {
      for (std::string_view rest = text; !rest.empty();) {
        const ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw refusal();
        rest.remove_prefix(static_cast<std::size_t>(n));
      }
    }
    text.clear();
  };
  if (format == ExchangeFormat::Csv) {
    std::string text = export_names_file(state, format);
    write(text);
  } else {
    NamesFileIdentity identity = identity_for_export(state);
    std::string text;
    text.reserve(kExportPiece + 2 * vcard_bytes_per_card);
    export_vcards(state, identity, text, kExportPiece, write);
    write(text);
  }
  if (std::fflush(out) != 0) throw refusal();
}

void run_import(DataDirectory& dir, const std::string& path, std::string_view system_date,
                std::FILE* out, const ImportOptions& options) {
  dir.lock_exclusive();
  State state;
  state.data_dir = &dir;
  load_names_file(state);
  std::string bytes = read_contact_file(path);
  const std::string shown = path == "-" ? "standard input" : path;
  const std::string encoding =
      options.from_encoding.empty() ? apparent_utf16_encoding(bytes) : options.from_encoding;
  if (!encoding.empty()) {
    // The bound is on the text the readers get, which may be many times the file.
    std::optional<std::string> text =
        converted_to_utf8(bytes, encoding, shown, max_contact_file_bytes);
    if (!text) throw too_large_to_import(path);
    bytes = std::move(*text);
  }
  const ImportReport report = import_contacts(state, shown, bytes, system_date, options.dry_run);
  std::fputs(import_summary(report, shown).c_str(), out);
}

}  // namespace cardoro
