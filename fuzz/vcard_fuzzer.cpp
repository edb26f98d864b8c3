// A vCard file as any bytes: the reader gives every card, or its first fault with a line of the
// file and no card at all, within the limits it holds every file to; and the cards it gives,
// written by the vCard writer, read back field for field.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/text_lines.hpp"
#include "exchange/vcard_reader.hpp"
#include "exchange/vcard_writer.hpp"
#include "fuzz_support.hpp"

using namespace cardoro;

namespace {

bool begins_with_tel_scheme(std::string_view text) {
  if (text.size() < 4) return false;
  for (std::size_t i = 0; i < 3; ++i)
    if (text[i] != "tel"[i] && text[i] != "TEL"[i]) return false;
  return text[3] == ':';
}

Contact as_read_back(const Contact& written) {
  Contact back = written;
  // A card of no known kind is written as an individual.
  if (back.kind == ContactKind::Unknown) back.kind = ContactKind::Person;
  // Only a person's card has a structured name (N); a business or a notecard is known by FN, ORG
  // and its key.
  if (back.kind != ContactKind::Person) back.family_name = back.given_name = "";
  // A number is written as its text, and a text that begins with "tel:" reads back as a vCard 4.0
  // URI: the number after the scheme. (A phone typed so into the names file goes the same way.)
  std::vector<std::string> phones;
  for (std::string& phone : back.phones) {
    std::string_view number = phone;
    if (begins_with_tel_scheme(number)) number = trim_blanks(number.substr(4));
    if (!number.empty()) phones.emplace_back(number);
  }
  back.phones = std::move(phones);
  return back;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const ParsedContacts parsed = parse_vcard(bytes);
  fuzzing::check_parsed_contacts(bytes, parsed);
  fuzzing::check_round_trip(parsed, write_vcard, parse_vcard, as_read_back);
  return 0;
}
