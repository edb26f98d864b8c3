// The lines of the small text files kept beside the data files and in a sync folder (IDENTITY.TXT,
// .cardoro-sync).
#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

namespace cardoro {

// The text cut at each LF, a CR before it dropped; no line after a final LF.
inline std::vector<std::string_view> record_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return lines;
}

}  // namespace cardoro
