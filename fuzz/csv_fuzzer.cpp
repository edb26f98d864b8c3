// A CSV file as any bytes: the reader gives one contact per row, or its first fault with a line
// of the file and no contact at all, within the limits it holds every file to.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "exchange/csv_reader.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  cardoro::fuzzing::check_parsed_contacts(bytes, cardoro::parse_csv(bytes));
  return 0;
}
