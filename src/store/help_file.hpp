// The help file HELP.ZD1: records of nine 38-byte code page 437 lines, page n at byte
// 342 x (n - 1); no header, no separators, no line ends. The program only ever reads it.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace cardoro {

class DataDirectory;

inline constexpr const char* help_file_name = "HELP.ZD1";
inline constexpr int help_page_lines = 9;
inline constexpr std::size_t help_line_length = 38;
inline constexpr std::size_t help_file_record_length = help_page_lines * help_line_length;
// The pages a compiled help file holds: the highest page a dialogue opens is 82.
inline constexpr int help_file_page_count = 82;

using HelpPage = std::array<std::string, help_page_lines>;

// Page `page` of the data directory's HELP.ZD1, or of the built-in copy when the directory has
// none. Each line is 38 bytes exactly as stored, control bytes included (the presenter shows them
// as glyphs). Lines the file does not reach (a short file, a page below 1) are blank.
HelpPage read_help_page(const DataDirectory& dir, int page);

// The help file compiled into the program, byte for byte what the build writes as HELP.ZD1; a new
// installation gets a copy of it. Defined in the source file that the help compiler generates.
std::string_view builtin_help_file();

}  // namespace cardoro
