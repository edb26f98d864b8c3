// A vCard file as any bytes: the reader gives every card, or its first fault with a line of the
// file and no card at all, within the limits it holds every file to.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "exchange/vcard_reader.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  cardoro::fuzzing::check_parsed_contacts(bytes, cardoro::parse_vcard(bytes));
  return 0;
}
