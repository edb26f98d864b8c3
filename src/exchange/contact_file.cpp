#include "exchange/contact_file.hpp"

#include <string>

#include "exchange/csv_reader.hpp"
#include "exchange/text_input.hpp"
#include "exchange/vcard_reader.hpp"

namespace cardoro {

namespace {

bool begins_a_vcard(std::string_view bytes) {
  bytes = without_byte_order_mark(bytes);
  const std::size_t start = bytes.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return false;
  constexpr std::string_view kBegin = "BEGIN:VCARD";
  const std::string_view head = bytes.substr(start, kBegin.size());
  if (head.size() != kBegin.size()) return false;
  for (std::size_t i = 0; i < head.size(); ++i) {
    const char c = head[i];
    const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    if (upper != kBegin[i]) return false;
  }
  return true;
}

}  // namespace

ParsedContacts parse_contact_file(std::string_view bytes) {
  return begins_a_vcard(bytes) ? parse_vcard(bytes) : parse_csv(bytes);
}

}  // namespace cardoro
