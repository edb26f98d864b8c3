#include "exchange/names_file_exchange.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "exchange/contact_file.hpp"
#include "exchange/csv_writer.hpp"
#include "exchange/text_lines.hpp"
#include "exchange/vcard_writer.hpp"
#include "state/which_data.hpp"
#include "store/data_directory.hpp"
#include "store/date_stamps.hpp"
#include "store/index_maintenance.hpp"
#include "store/read_record.hpp"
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
  std::string lines;
  for (const ImportedRecord& added : report.added) {
    const std::string what = describe(added.fitted.notes);
    if (what.empty()) continue;
    lines += "  line " + std::to_string(added.fitted.line) + ", " + added.fitted.label + ": " +
             what + "\n";
  }
  if (!lines.empty()) out += std::string(heading) + "\n" + lines;
}

}  // namespace

std::string export_names_file(State& state, ExchangeFormat format) {
  std::vector<Contact> contacts;
  state.which_data = which_data::kNotAsked;
  for (int slot = 1; slot <= state.RecordCount; ++slot) {
    if (!is_live(state.KeyIndex[static_cast<std::size_t>(slot)])) continue;
    state.current_record = static_cast<std::int16_t>(slot);
    read_record(state);
    // The reader leaves the re-sort text in the index, where the searches and the sort use it.
    state.record.resort = state.KeyIndex[static_cast<std::size_t>(slot)].resort;
    contacts.push_back(contact_of_record(state.record, state.CategoryTable));
  }
  return format == ExchangeFormat::Vcard ? write_vcard(contacts) : write_csv(contacts);
}

ImportReport import_contacts(State& state, std::string_view file_name, std::string_view bytes,
                             std::string_view system_date) {
  const ParsedContacts parsed = parse_contact_file(bytes);
  if (parsed.error)
    throw Stop{std::string(file_name) + ", line " + std::to_string(parsed.error->line) + ": " +
                   parsed.error->message + ". Nothing was imported.",
               1};

  ImportReport report;
  std::vector<FittedRecord> fitted;
  for (const Contact& contact : parsed.contacts) {
    FittedRecord record = fit_contact(contact, state.CategoryTable);
    if (record.has_name)
      fitted.push_back(std::move(record));
    else
      report.nameless_lines.push_back(record.line);
  }
  const std::size_t room =
      static_cast<std::size_t>(names_file_capacity - state.RecordCount + state.DeletedCount);
  if (fitted.size() > room)
    throw Stop{"The names file has room for " + std::to_string(room) + " more " +
                   (room == 1 ? "record" : "records") + ", but " + std::string(file_name) +
                   " holds " + std::to_string(fitted.size()) + " contacts. Nothing was imported.",
               1};

  const std::string added_on = today_stamp(system_date);
  for (FittedRecord& record : fitted) {
    const int slot = add_record(state, record.record, added_on);
    report.added.push_back({slot, std::move(record)});
  }
  report.live_records = live_records(state);
  return report;
}

std::string import_summary(const ImportReport& report, std::string_view file_name) {
  std::string out = "Added " + records(report.added.size()) + " from " + std::string(file_name);
  if (!report.added.empty())
    out += " (" + std::string(report.added.size() == 1 ? "slot " : "slots ") +
           slot_list(report.added) + ")";
  out += "; the names file now holds " + records(static_cast<std::size_t>(report.live_records)) +
         ".\n";
  if (!report.nameless_lines.empty())
    out += "Not added, for want of any name: line" +
           std::string(report.nameless_lines.size() == 1 ? " " : "s ") +
           joined_as(report.nameless_lines, ", ",
                     [](std::size_t line) { return std::to_string(line); }) +
           ".\n";
  const std::size_t length_before = out.size();
  add_section(out, report,
              "Cut to fit:", [](const FitNotes& notes) { return joined(notes.cut, "; "); });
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
  if (out.size() == length_before && !report.added.empty()) out += "Nothing was cut or replaced.\n";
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
  const auto too_large = [&] {
    return Stop{path + " is larger than " + std::to_string(max_contact_file_bytes >> 20) +
                    " MB: not a contact file for a names file. Nothing was imported.",
                1};
  };
  struct stat info {};
  if (::fstat(fd, &info) != 0) throw refusal(errno);
  if (S_ISDIR(info.st_mode)) throw refusal(EISDIR);
  // A plain file is refused by its size before a byte of it is read; a pipe only as it comes.
  if (S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) > max_contact_file_bytes)
    throw too_large();
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw refusal(errno);
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    if (bytes.size() > max_contact_file_bytes) throw too_large();
  }
  return bytes;
}

void run_export(DataDirectory& dir, ExchangeFormat format, std::FILE* out) {
  dir.lock_exclusive();
  State state;
  state.data_dir = &dir;
  load_names_file(state);
  const std::string text = export_names_file(state, format);
  if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0)
    throw Stop{"Cannot write the export: " + condition_text(errno), 1};
}

void run_import(DataDirectory& dir, const std::string& path, std::string_view system_date,
                std::FILE* out) {
  dir.lock_exclusive();
  State state;
  state.data_dir = &dir;
  load_names_file(state);
  const std::string bytes = read_contact_file(path);
  const std::string shown = path == "-" ? "standard input" : path;
  const ImportReport report = import_contacts(state, shown, bytes, system_date);
  std::fputs(import_summary(report, shown).c_str(), out);
}

}  // namespace cardoro
