// Small text helpers the readers and writers of contact files share.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cardoro {

// The text without blanks and tabs at either end.
std::string_view trim_blanks(std::string_view text);

// The text cut at its line ends (LF), with the empty lines at its end left out.
std::vector<std::string> split_text_lines(std::string_view text);

// The pieces with `separator` between them.
std::string joined(const std::vector<std::string>& pieces, std::string_view separator);
// The same, appended to `out`.
void append_joined(std::string& out, std::span<const std::string> pieces,
                   std::string_view separator);

}  // namespace cardoro
