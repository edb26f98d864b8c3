/*
 * Loads the names file, tests its live records against the search text and prints the matches in
 * one of two text forms. run_query folds the text, then search_names_file reads one record after
 * another into the shared State, so the names file must be loaded first. match_of copies what the
 * output needs into a QueryMatch as UTF-8, because the next read replaces the record. The output
 * is built from these copies alone, after the hold on the data has ended.
 */
#include "exchange/names_query.hpp"

#include <cerrno>

#include "exchange/comment_lines.hpp"
#include "exchange/letter_folding.hpp"
#include "state/which_data.hpp"
#include "store/data_directory.hpp"
#include "store/data_files.hpp"
#include "store/names_file_loader.hpp"
#include "store/read_record.hpp"
#include "text/cp437.hpp"
#include "text/letter_case.hpp"
#include "text/plurals.hpp"
#include "text/text_fields.hpp"

namespace cardoro {

namespace {

constexpr std::string_view kEmailLabel = "e-mail:";

struct Field {
  std::string label;
  std::string text;  // code page 437, without trailing blanks
};

// Where a search looks in a record, in the order a match names the first field found.
std::vector<Field> searched_fields(const NameRecord& record) {
  std::vector<Field> fields;
  // Labels count from 1 while the arrays count from 0: index 1 of the address lines becomes
  // "address 2".
  const auto numbered = [&](std::string_view label, std::size_t i, std::string_view text) {
    fields.push_back(
        {std::string(label) + " " + std::to_string(i + 1), strip_trailing_blanks(text)});
  };
  // A notecard uses text_lines for its own text, up to notecard_line_count, where the other kinds
  // keep comments in them, so it returns before the phone, address and comment fields.
  if (is_notecard(record)) {
    fields.push_back({"key", record.key});
    for (std::size_t i = 0; i < notecard_line_count; ++i) numbered("line", i, record.text_lines[i]);
    return fields;
  }
  if (is_personal(record)) {
    // The key of a personal record is the last name. Joining both names lets a search for "pat
    // smith" match across them; without a first name the key stands alone, with no leading blank.
    fields.push_back({"name", record.name.empty() ? record.key : record.name + " " + record.key});
  } else {
    fields.push_back({"name", record.name});
    fields.push_back({"key", record.key});
  }
  fields.push_back({"phone", record.phone});
  for (std::size_t i = 0; i < address_line_count; ++i)
    numbered("address", i, record.address_lines[i]);
  for (std::size_t i = 0; i < comment_line_count; ++i) numbered("comment", i, record.text_lines[i]);
  return fields;
}

std::optional<QueryMatch> match_of(int slot, const NameRecord& record,
                                   std::string_view folded_text) {
  const std::vector<Field> fields = searched_fields(record);
  for (const Field& field : fields) {
    // The caller must pass text that is already folded, since only the field is folded here. Empty
    // text is found at position 0, so the first field matches.
    if (folded_letters(field.text).find(folded_text) == std::string::npos) continue;
    QueryMatch match;
    match.slot = slot;
    // The first field is the name, or a notecard's key, so the match is named by it even when a
    // later field held the text.
    match.name = cp437_to_utf8(fields.front().text);
    match.field = field.label;
    match.text = cp437_to_utf8(field.text);
    if (!is_notecard(record)) {
      match.phone = cp437_to_utf8(record.phone);
      match.address = cp437_to_utf8(record.address_lines[0]);
      match.email_addresses = email_addresses_of_lines(
          std::span<const std::string>(record.text_lines.data(), comment_line_count));
    }
    return match;
  }
  return std::nullopt;
}

// Counts addresses, not records: two matches with two addresses and none give 2.
std::size_t address_count(const std::vector<QueryMatch>& matches) {
  std::size_t count = 0;
  for (const QueryMatch& m : matches) count += m.email_addresses.size();
  return count;
}

}  // namespace

std::optional<std::string> email_address_of_line(std::string_view cp437_line) {
  if (cp437_line.size() < kEmailLabel.size() ||
      !equals_ignoring_case(cp437_line.substr(0, kEmailLabel.size()), kEmailLabel))
    return std::nullopt;
  std::string_view rest = cp437_line.substr(kEmailLabel.size());
  // When only blanks follow the label, find_first_not_of gives npos; std::min turns that into the
  // full length, leaving an empty rest instead of removing too much.
  rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
  rest = rest.substr(0, rest.find(' '));
  if (rest.empty()) return std::nullopt;
  return cp437_to_utf8(rest);
}

std::vector<std::string> email_addresses_of_lines(std::span<const std::string> cp437_lines) {
  // read_bare_address takes UTF-8 while email_address_of_line takes code page 437, so both forms
  // are kept, with the same indexes.
  std::vector<std::string> utf8_lines;
  for (const std::string& line : cp437_lines) utf8_lines.push_back(cp437_to_utf8(line));
  std::vector<std::string> addresses;
  for (std::size_t i = 0; i < cp437_lines.size(); ++i) {
    if (std::optional<BareAddress> bare =
            read_bare_address(std::span<const std::string>(utf8_lines).subspan(i))) {
      addresses.push_back(std::move(bare->address));
      i += bare->line_count - 1;
    } else if (std::optional<std::string> address = email_address_of_line(cp437_lines[i])) {
      addresses.push_back(std::move(*address));
    }
  }
  return addresses;
}

std::vector<QueryMatch> search_names_file(State& state, std::string_view folded_text) {
  std::vector<QueryMatch> matches;
  state.which_data = which_data::kNotAsked;
  for (int slot = 1; slot <= state.RecordCount; ++slot) {
    // Slots of deleted records still count in RecordCount, so they are passed over here.
    if (!is_live(state.KeyIndex[static_cast<std::size_t>(slot)])) continue;
    state.current_record = static_cast<std::int16_t>(slot);
    // The reader sets only the fields of the record's layout; the others would be the last
    // record's.
    state.record = NameRecord{};
    read_record(state);
    if (auto match = match_of(slot, state.record, folded_text)) matches.push_back(*match);
  }
  return matches;
}

std::string query_lines(const std::vector<QueryMatch>& matches) {
  std::string out;
  for (const QueryMatch& m : matches)
    out += m.name + "\t" + m.phone + "\t" + m.address + "\t" + m.field + "\t" + m.text + "\n";
  return out;
}

std::string mutt_lines(int live_records, const std::vector<QueryMatch>& matches) {
  std::string lines;
  // A match without an e-mail address adds no line, and one with two adds two, so the count in the
  // heading is of addresses.
  for (const QueryMatch& m : matches)
    for (const std::string& address : m.email_addresses)
      lines += address + "\t" + m.name + "\t" + m.phone + "\n";
  const std::size_t count = address_count(matches);
  return "Searching " + plural(static_cast<std::size_t>(live_records), "record") + "... " +
         (count == 0 ? std::string("none") : std::to_string(count)) + " matching\n" + lines;
}

int run_query(DataDirectory& dir, std::string_view utf8_text, QueryForm form, std::FILE* out) {
  const std::optional<std::string> folded = folded_search_text(utf8_text);
  State state;
  state.data_dir = &dir;
  std::vector<QueryMatch> matches;
  {
    // Everything is read under the hold and nothing is printed under it: a reader of the output
    // that is slow to take it must not hold up the screen program's next save.
    const auto held = dir.hold_for_reading(data_file_name);
    // Loaded even when the text could not be folded: the mutt heading still needs the number of
    // live records.
    load_names_file(state);
    if (folded) matches = search_names_file(state, *folded);
  }
  const int live_records = state.RecordCount - state.DeletedCount;
  const bool mutt = form == QueryForm::Mutt;
  // Decides the exit status: in the mutt form, records found without any address count as nothing
  // printed.
  const std::size_t printed = mutt ? address_count(matches) : matches.size();
  const std::string text = mutt ? mutt_lines(live_records, matches) : query_lines(matches);
  // The flush brings out write errors that buffering would otherwise hide until after the status
  // is returned.
  if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0)
    throw Stop{"Cannot write the matches: " + condition_text(errno), 1};
  return printed > 0 ? 0 : 1;
}

}  // namespace cardoro
