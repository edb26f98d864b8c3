/*
 * Turns raw fuzz input into data files on disk and checks what readers and writers make of it. One
 * map of file name to bytes serves throughout: split_into_files cuts it from the input,
 * ScratchDirectory::fill writes it out and files reads it back. The comparing functions return an
 * empty string for agreement or the first difference as text, while the checking functions abort
 * the process through fail. For contact files, check_parsed_contacts judges a single reading and
 * check_round_trip then writes its contacts and reads them again.
 */
#include "fuzz_support.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "exchange/text_input.hpp"
#include "store/data_record.hpp"

namespace cardoro::fuzzing {

namespace fs = std::filesystem;

void fail(const std::string& what) {
  // Aborting instead of throwing keeps a broken expectation out of reach of any catch on the way
  // up, as when a check runs inside the program's own wait for a key.
  std::fprintf(stderr, "cardoro fuzz check failed: %s\n", what.c_str());
  std::abort();
}

void use_memory_file_system() {
  const char* chosen = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset, so setenv must be told to overwrite. A second call finds the
  // variable filled and changes nothing.
  if ((chosen == nullptr || *chosen == '\0') && ::access("/dev/shm", W_OK) == 0)
    ::setenv("TMPDIR", "/dev/shm", 1);
}

ScratchDirectory::ScratchDirectory() {
  // TMPDIR has to be settled before the directory is made; a TempDir held directly as a member
  // would be built before this body runs, hence the pointer.
  use_memory_file_system();
  directory_ = std::make_unique<testing::TempDir>();
}

void ScratchDirectory::fill(const Files& files) {
  // Leftovers go first, so a file that the last input had and this one lacks is really absent.
  for (const auto& entry : fs::directory_iterator(path())) fs::remove_all(entry.path());
  for (const auto& [name, bytes] : files) {
    std::ofstream out(path() + "/" + name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + name);
  }
}

Files ScratchDirectory::files() const {
  Files files;
  for (const auto& entry : fs::directory_iterator(path())) {
    std::ifstream in(entry.path(), std::ios::binary);
    // Stream-buffer iterators leave the stream's end and fail flags alone, so an empty or fully
    // read file still passes the test below, and a file that did not open fails it.
    files[entry.path().filename().string()].assign(std::istreambuf_iterator<char>(in), {});
    if (!in) throw std::runtime_error("cannot read " + entry.path().string());
  }
  return files;
}

Files split_into_files(std::string_view input, const std::vector<std::string>& names) {
  Files files;
  for (const std::string& name : names) {
    // For names A, B, C the input "x|=||=|y" gives A "x", B empty and C "y"; plain "x" gives A
    // alone. Without a separator, substr up to npos takes all that is left. Anything after the
    // last name's separator is dropped.
    const std::size_t end = input.find(kFileSeparator);
    files[name] = std::string(input.substr(0, end));
    if (end == std::string_view::npos) break;
    input.remove_prefix(end + kFileSeparator.size());
  }
  return files;
}

void expect_file_stop(const Stop& stop, std::string_view file) {
  const std::string ending = " (" + std::string(file) + ")";
  expect(stop.exit_status == 1, "a reader's stop ends with status 1: " + stop.message);
  // For COUNT.ZD0 the ending is the 12 characters " (COUNT.ZD0)"; the message must be longer, so
  // that it has some text before the file's name.
  expect(stop.message.size() > ending.size() && stop.message.ends_with(ending),
         "a reader's stop names its file: " + stop.message);
  expect(stop.message.find('\n') == std::string::npos, "a stop is one line: " + stop.message);
}

NameRecord stored_form(const NameRecord& record) {
  NameRecord stored;
  stored.record_type = record.record_type;
  decode_data_record(encode_data_record(record), record.record_type, 0, stored);
  return stored;
}

std::string field_difference(const NameRecord& a, const NameRecord& b) {
  const auto differs = [](const char* field, const std::string& x, const std::string& y) {
    return x == y ? std::string() : std::string(field) + " '" + x + "' / '" + y + "'";
  };
  std::string found = differs("type", a.record_type, b.record_type);
  // Key, categories and re-sort text are not compared here; the key stream target checks those
  // through the index entries.
  const std::size_t lines = is_notecard(a) ? 7 : 4;
  for (std::size_t i = 0; i < lines && found.empty(); ++i)
    found = differs("text line", a.text_lines[i], b.text_lines[i]);
  if (!is_notecard(a)) {
    if (found.empty()) found = differs("name", a.name, b.name);
    if (found.empty()) found = differs("phone", a.phone, b.phone);
    for (std::size_t i = 0; i < 3 && found.empty(); ++i)
      found = differs("address line", a.address_lines[i], b.address_lines[i]);
  }
  if (found.empty()) found = differs("date added", a.date_added, b.date_added);
  if (found.empty()) found = differs("date changed", a.date_changed, b.date_changed);
  return found;
}

void check_parsed_contacts(std::string_view bytes, const ParsedContacts& parsed) {
  // CR LF counts once, CR and LF alone once each: at most this many lines.
  const std::size_t lines = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n') +
                                                     std::count(bytes.begin(), bytes.end(), '\r')) +
                            1;
  if (parsed.error) {
    expect(parsed.contacts.empty(), "a refused file still gave contacts");
    expect(!parsed.error->message.empty(), "a fault without a message");
    // What is missing at the end of the file ("no contacts after the header row") is on the line
    // after its last.
    expect(parsed.error->line >= 1 && parsed.error->line <= lines + 1,
           "a fault on line " + std::to_string(parsed.error->line) + " of a file of " +
               std::to_string(lines));
    return;
  }
  expect(parsed.contacts.size() <= max_contacts, "more contacts than any names file could take");
  for (const Contact& contact : parsed.contacts)
    expect(contact.line >= 1 && contact.line <= lines,
           "a contact on a line the file does not have");
}

namespace {

std::string shown(const std::string& text) {
  return "'" + text + "'";
}

// Addresses are lists of lists, so this calls itself for the inner ones. The overload for strings
// must stay above it, or the call for an item would not find it.
template <typename Item>
std::string shown(const std::vector<Item>& items) {
  std::string text = "[";
  // A size above 1 means an item already follows the bracket, so a blank parts them: ['a' 'b'].
  for (const Item& item : items) text += (text.size() > 1 ? " " : "") + shown(item);
  return text + "]";
}

std::string shown(ContactKind kind) {
  return std::to_string(static_cast<int>(kind));
}

}  // namespace

std::string contact_difference(const Contact& expected, const Contact& got) {
  std::string found;
  const auto compare = [&found](const char* field, const auto& x, const auto& y) {
    if (found.empty() && x != y) found = std::string(field) + " " + shown(x) + " / " + shown(y);
  };
  compare("kind", expected.kind, got.kind);
  compare("full name", expected.full_name, got.full_name);
  compare("family name", expected.family_name, got.family_name);
  compare("given name", expected.given_name, got.given_name);
  compare("organization", expected.organization, got.organization);
  compare("key", expected.key, got.key);
  compare("phones", expected.phones, got.phones);
  compare("addresses", expected.addresses, got.addresses);
  compare("note lines", expected.note_lines, got.note_lines);
  compare("categories", expected.categories, got.categories);
  compare("re-sort text", expected.resort, got.resort);
  // Neither reader takes the dates (an import dates its records the day it adds them), so what the
  // writers write of them never comes back: these two are empty on both sides.
  compare("date added", expected.added, got.added);
  compare("date changed", expected.changed, got.changed);
  return found;
}

void check_round_trip(const ParsedContacts& parsed, ContactWriter write, ContactReader read,
                      Contact (*as_read_back)(const Contact&)) {
  if (parsed.error) return;
  const ParsedContacts again = read(write(parsed.contacts));
  // Looked at before the count, so that a refusal is reported with the reader's own line and
  // message.
  if (again.error)
    fail("the reader refuses what the writer wrote: line " + std::to_string(again.error->line) +
         ": " + again.error->message);
  // The loop below indexes both lists with one counter and relies on this check having ended the
  // run if their sizes differ.
  expect(again.contacts.size() == parsed.contacts.size(),
         "read back " + std::to_string(again.contacts.size()) + " of " +
             std::to_string(parsed.contacts.size()) + " contacts written");
  for (std::size_t i = 0; i < parsed.contacts.size(); ++i) {
    const std::string difference =
        contact_difference(as_read_back(parsed.contacts[i]), again.contacts[i]);
    if (!difference.empty())
      fail("contact " + std::to_string(i + 1) + " does not read back: " + difference);
  }
}

}  // namespace cardoro::fuzzing
