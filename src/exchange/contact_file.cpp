/*
 * Picks the reader for a contact file by its first text after blanks and returns that reader's
 * result unchanged.
 */
#include "exchange/contact_file.hpp"

#include <string>

#include "exchange/csv_reader.hpp"
#include "exchange/text_input.hpp"
#include "exchange/vcard_reader.hpp"
#include "text/letter_case.hpp"

namespace cardoro {

namespace {

bool begins_a_vcard(std::string_view bytes) {
  bytes = without_byte_order_mark(bytes);
  const std::size_t start = bytes.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return false;
  constexpr std::string_view kBegin = "BEGIN:VCARD";
  // substr stops at the end of the bytes, so a file shorter than the marker is compared with what
  // it has.
  return equals_ignoring_case(bytes.substr(start, kBegin.size()), kBegin);
}

}  // namespace

ParsedContacts parse_contact_file(std::string_view bytes) {
  return begins_a_vcard(bytes) ? parse_vcard(bytes) : parse_csv(bytes);
}

}  // namespace cardoro
