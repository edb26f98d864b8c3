// HELP.ZD1 as any bytes: every page, those the file does not reach too, reads as nine lines of
// 38 bytes, exactly the file's bytes where it has them and blanks elsewhere; and a page shown by
// the help viewer on the screen model, control bytes and all, keeps to the screen.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.hpp"
#include "store/data_directory.hpp"
#include "store/help_file.hpp"
#include "support/harness.hpp"
#include "ui/help_viewer.hpp"

using namespace cardoro;
using fuzzing::expect;

namespace {

void check_page(const DataDirectory& dir, std::string_view file, int page) {
  const HelpPage lines = read_help_page(dir, page);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    std::string expected(help_line_length, ' ');
    if (page >= 1) {
      const std::size_t start =
          static_cast<std::size_t>(page - 1) * help_file_record_length + k * help_line_length;
      if (start < file.size())
        expected.replace(0, file.substr(start, help_line_length).size(),
                         file.substr(start, help_line_length));
    }
    expect(lines[k] == expected, "help page " + std::to_string(page) + " line " +
                                     std::to_string(k + 1) + " is not the file's bytes");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::use_memory_file_system();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  // One program for the whole run: the viewer sets everything it uses before each page.
  static testing::Harness h;
  h.write_file(help_file_name, file);
  // The pages the file reaches, the one after them, and those outside the file's numbering.
  const int last =
      std::min(static_cast<int>(size / help_file_record_length) + 2, help_file_page_count + 2);
  for (int page = -1; page <= last; ++page) check_page(h.data_dir(), file, page);
  check_page(h.data_dir(), file, help_file_page_count + 2);

  // The page the first byte picks, as the viewer shows it; the key after it ends the viewer.
  const int page = size > 0 ? data[0] % (help_file_page_count + 1) : 1;
  h.type("x");
  show_help_page(h.state, page);
  expect(h.terminal.keys_left() == 0, "the help viewer did not wait for its key");
  expect(h.screen().visible_page() == 0, "the help viewer left the screen unseen");
  return 0;
}
