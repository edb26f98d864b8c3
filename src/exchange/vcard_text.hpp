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

// Quoted-printable undone: each "=" and two hex digits is the byte they name. A "=" not followed by
// two hex digits stands for itself; soft line breaks are joined before this sees the value.
std::string decoded_quoted_printable(std::string_view text);

// A vCard 2.1 value written as 3.0 escapes it, so that one reading serves both: 2.1 escapes only
// the semicolon, so its other backslashes and, unless `commas_separate`, its commas are text, and
// its line ends (from quoted-printable) are escaped.
std::string version3_escaped(std::string_view value, bool commas_separate);

}  // namespace cardoro
