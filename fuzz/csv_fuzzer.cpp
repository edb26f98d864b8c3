// A CSV file as any bytes: the reader gives one contact per row, or its first fault with a line
// of the file and no contact at all, within the limits it holds every file to; and the contacts it
// gives, written by the CSV writer, read back field for field as far as the writer's columns hold
// them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/csv_reader.hpp"
#include "exchange/csv_writer.hpp"
#include "exchange/text_lines.hpp"
#include "fuzz_support.hpp"

using namespace cardoro;

namespace {

// Thunderbird's columns, which the writer fills beside Google's formatted address.
constexpr std::size_t kStreetColumns = 3;

Contact as_read_back(const Contact& written) {
  Contact back = written;
  // The writer names every contact's type, and a contact of no known type is written as a person.
  if (back.kind == ContactKind::Unknown) back.kind = ContactKind::Person;
  // Every phone (Google's numbered phone columns), but one address: the columns of Thunderbird
  // and Google have room for no more.
  if (back.addresses.size() > 1) back.addresses.resize(1);
  // Thunderbird's three address columns hold the first three lines of a longer address; read back
  // beside the whole address they are one more. (The names file's three address lines never are.)
  if (!back.addresses.empty() && back.addresses[0].size() > kStreetColumns) {
    std::vector<std::string> columns;
    for (std::size_t i = 0; i < kStreetColumns; ++i)
      if (!trim_blanks(back.addresses[0][i]).empty()) columns.push_back(back.addresses[0][i]);
    if (!columns.empty()) back.addresses.push_back(std::move(columns));
  }
  // The categories go into Google's Labels, which parts its values at ":::" and marks its own
  // groups with a leading "*": a category (of Outlook's Categories column) that holds the one or
  // begins with the other comes back as Google reads it.
  std::vector<std::string> labels;
  for (const std::string& category : back.categories)
    for (std::size_t start = 0, end = 0; end != std::string::npos; start = end + 3) {
      end = category.find(":::", start);
      const std::string_view label = trim_blanks(std::string_view(category).substr(
          start, end == std::string::npos ? std::string::npos : end - start));
      if (!label.empty() && !label.starts_with('*')) labels.emplace_back(label);
    }
  back.categories = std::move(labels);
  return back;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const ParsedContacts parsed = parse_csv(bytes);
  fuzzing::check_parsed_contacts(bytes, parsed);
  fuzzing::check_round_trip(parsed, write_csv, parse_csv, as_read_back);
  return 0;
}
