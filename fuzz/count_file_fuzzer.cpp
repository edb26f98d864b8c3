// COUNT.ZD0 as any bytes: the count is one the names file can hold, or the reading stops naming
// the file; a count written back reads as itself.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.hpp"
#include "store/count_file.hpp"

using namespace cardoro;
using fuzzing::expect;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::int16_t count = 0;
  try {
    count = decode_count_file(bytes);
  } catch (const Stop& stop) {
    fuzzing::expect_file_stop(stop, "COUNT.ZD0");
    return 0;
  }
  expect(count >= 0 && count <= names_file_capacity, "a count outside 0..100 was accepted");
  expect(decode_count_file(encode_count_file(count)) == count, "the count does not read back");
  return 0;
}
