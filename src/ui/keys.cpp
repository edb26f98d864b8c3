/*
 * Turns a key text into words for display: a name and its numeric codes. Both functions test for
 * an extended key first, because its first byte is 0 and would otherwise be taken for a typed
 * control character; an empty text gives an empty result.
 */
#include "ui/keys.hpp"

#include "text/cp437.hpp"

namespace cardoro {

std::string key_name(std::string_view key_text) {
  if (key_text.empty()) return "";
  if (is_extended(key_text)) {
    const int code = scan_code_of(key_text);
    // The scan codes are consecutive, so 59 gives F1 and 68 gives F10.
    if (code >= scan::F1 && code <= scan::F10) return "F" + std::to_string(code - scan::F1 + 1);
    switch (code) {
      case scan::Up:
        return "Up";
      case scan::Down:
        return "Down";
      case scan::Left:
        return "Left";
      case scan::Right:
        return "Right";
      case scan::Ins:
        return "Ins";
      case scan::Del:
        return "Del";
      case scan::Home:
        return "Home";
      case scan::End:
        return "End";
      case scan::PgUp:
        return "PgUp";
      case scan::PgDn:
        return "PgDn";
      default:
        return "unknown key";
    }
  }
  const auto code = static_cast<unsigned char>(key_text[0]);
  switch (code) {
    case 13:
      return "Enter";
    case 27:
      return "Esc";
    case 8:
      return "Backspace";
    case 9:
      return "Tab";
    case 32:
      return "blank";
    default:
      break;
  }
  // Code 1 gives "Ctrl-A", as '@' is 64. Codes 8, 9, 13 and 27 have already returned their own
  // names above.
  if (code < 32) return "Ctrl-" + std::string(1, static_cast<char>('@' + code));
  return cp437_to_utf8(key_text.substr(0, 1));
}

std::string key_codes(std::string_view key_text) {
  if (key_text.empty()) return "";
  if (is_extended(key_text)) return "code 0, scan " + std::to_string(scan_code_of(key_text));
  return "code " + std::to_string(static_cast<unsigned char>(key_text[0]));
}

}  // namespace cardoro
