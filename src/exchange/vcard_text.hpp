// The text values of vCard properties: escaping, and the components and lists of compound values.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cardoro {

// Backslash, comma, semicolon and line ends escaped, so that the value can stand as one
// component of a compound value or one item of a list.
std::string escape_vcard_text(std::string_view text);
// The same, appended to `out`.
void append_escaped_vcard_text(std::string& out, std::string_view text);

// The escapes undone: \n and \N are line ends, any other escaped character stands for itself.
std::string unescape_vcard_text(std::string_view text);

// The raw value cut at every `separator` that is not escaped; the pieces stay escaped.
std::vector<std::string_view> split_vcard_value(std::string_view value, char separator);

}  // namespace cardoro
