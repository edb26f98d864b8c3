// SETUP.ZD0 as any bytes: every setting comes out inside the range its Setup editor keeps, with
// the normal text visible, or the reading stops naming the file; settings written back read as
// themselves.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.hpp"
#include "store/setup_file.hpp"

using namespace cardoro;
using fuzzing::expect;

namespace {

bool within(int value, int low, int high) {
  return value >= low && value <= high;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  SetupSettings s;
  try {
    s = decode_setup_file(bytes);
  } catch (const Stop& stop) {
    fuzzing::expect_file_stop(stop, "SETUP.ZD0");
    return 0;
  }
  expect(within(s.foreground_color, 0, 15) && within(s.background_color, 0, 7),
         "a colour outside its range");
  expect(s.foreground_color != s.background_color, "normal text would be invisible");
  expect(within(s.page_eject, 0, 255) && within(s.label_width_choice, 1, 6) &&
             within(s.setup_left_margin, 1, 99) && within(s.text_column_width, 30, 60) &&
             within(s.column_spacing, 2, 30) && within(s.text_lines_per_page, 8, 80) &&
             s.text_lines_per_page % 8 == 0,
         "a print setting outside its range");
  const SetupSettings again = decode_setup_file(encode_setup_file(s));
  expect(encode_setup_file(again) == encode_setup_file(s), "the settings do not read back");
  return 0;
}
