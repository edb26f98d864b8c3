// CATEGORY.ZD0 as any bytes: fifteen codes of at most one character and descriptions of at most
// fifteen, without trailing blanks, or the reading stops naming the file; the table written back
// is 450 bytes and reads as itself.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.hpp"
#include "store/category_file.hpp"

using namespace cardoro;
using fuzzing::expect;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CategoryTable table;
  try {
    table = decode_category_file(bytes);
  } catch (const Stop& stop) {
    fuzzing::expect_file_stop(stop, "CATEGORY.ZD0");
    return 0;
  }
  for (int k = 1; k <= 15; ++k) {
    expect(table.code(k).size() <= 1, "a code of more than one character");
    expect(table.description(k).size() <= category_field_length, "a description too long");
    expect(!table.code(k).ends_with(' ') && !table.description(k).ends_with(' '),
           "a field kept its trailing blanks");
  }
  const std::string written = encode_category_file(table);
  expect(written.size() == category_file_length, "the written table is not 450 bytes");
  expect(decode_category_file(written).positions == table.positions,
         "the table does not read back");
  return 0;
}
