// HELP.ZD1 as any bytes: every page, those the file does not reach too, reads as nine lines of
// 38 bytes, exactly the file's bytes where it has them and blanks elsewhere; and a page shown by
// the help viewer on the screen model, control bytes and all, keeps to the help area (no cell
// outside it differs from the picture every page leaves there) and leaves every cell a byte the
// presenter draws as a visible glyph.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.hpp"
#include "store/data_directory.hpp"
#include "store/help_file.hpp"
#include "support/harness.hpp"
#include "text/cp437.hpp"
#include "ui/help_viewer.hpp"
#include "ui/screen_console.hpp"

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

// The viewer writes its heading on row 2 and the nine lines of a page from row 5 at column 7, its
// key prompt below them. Byte 29 of a page steps the output back, never by more than a line's 38
// bytes: at most into the row above a line, so lines and prompt keep within rows 4 to 16.
constexpr int kFirstHelpRow = 4, kLastHelpRow = 16;

using Picture = std::vector<Cell>;  // the cells outside the help area, row by row

Picture outside_help_area(const ScreenConsole& screen) {
  Picture cells;
  for (int row = 1; row <= ScreenConsole::kRows; ++row)
    if (row < kFirstHelpRow || row > kLastHelpRow)
      for (int column = 1; column <= ScreenConsole::kColumns; ++column)
        cells.push_back(screen.cell(row, column));
  return cells;
}

// Drawn as it is, the glyph must be a character a terminal shows: never a control code.
bool is_visible(char32_t glyph) {
  return glyph >= 0x20 && !(glyph >= 0x7F && glyph <= 0x9F) &&
         !(glyph >= 0xD800 && glyph <= 0xDFFF) && glyph <= 0x10FFFF;
}

void check_glyphs(const ScreenConsole& screen) {
  for (int row = 1; row <= ScreenConsole::kRows; ++row)
    for (int column = 1; column <= ScreenConsole::kColumns; ++column) {
      const std::uint8_t byte = screen.cell(row, column).ch;
      const char look_alike = kCp437AsciiLookAlikes[byte];
      if (!is_visible(cp437_to_unicode(byte)) || look_alike < 0x20 || look_alike >= 0x7F)
        fuzzing::fail("byte " + std::to_string(byte) + " at row " + std::to_string(row) +
                      " column " + std::to_string(column) + " has no visible glyph");
    }
}

// One program for the whole run, showing a page of blanks twice first: the first page clears the
// screen in the colours the program starts with, every later one in those the viewer leaves.
testing::Harness& program() {
  static testing::Harness h;
  static const bool shown = [] {
    h.write_file(help_file_name, "");
    h.type("xx");
    show_help_page(h.state, 1);
    show_help_page(h.state, 1);
    return true;
  }();
  (void)shown;
  return h;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::use_memory_file_system();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  testing::Harness& h = program();
  h.write_file(help_file_name, file);
  // The pages the file reaches, the one after them, and those outside the file's numbering.
  const int last =
      std::min(static_cast<int>(size / help_file_record_length) + 2, help_file_page_count + 2);
  for (int page = -1; page <= last; ++page) check_page(h.data_dir(), file, page);
  check_page(h.data_dir(), file, help_file_page_count + 2);

  // The page the first byte picks, as the viewer shows it; the key after it ends the viewer.
  const int page = size > 0 ? data[0] % (help_file_page_count + 1) : 1;
  const Picture before = outside_help_area(h.screen());
  h.type("x");
  show_help_page(h.state, page);
  expect(h.terminal.keys_left() == 0, "the help viewer did not wait for its key");
  expect(h.screen().visible_page() == 0, "the help viewer left the screen unseen");
  expect(outside_help_area(h.screen()) == before,
         "help page " + std::to_string(page) + " changed the screen outside the help area");
  check_glyphs(h.screen());
  return 0;
}
