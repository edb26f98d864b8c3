// Key texts as the dialogues see them: one character, or code 0 followed by a scan code for the
// extended keys (function and cursor keys).
#pragma once

#include <string>
#include <string_view>

namespace cardoro {

inline std::string extended_key(int scan_code) {
  return std::string{'\0', static_cast<char>(scan_code)};
}

namespace scan {
constexpr int F1 = 59;  // F1..F10 are 59..68
constexpr int F2 = 60;
constexpr int F10 = 68;
constexpr int Home = 71;
constexpr int Up = 72;
constexpr int PgUp = 73;
constexpr int Left = 75;
constexpr int Right = 77;
constexpr int End = 79;
constexpr int Down = 80;
constexpr int PgDn = 81;
constexpr int Ins = 82;
constexpr int Del = 83;
// A key that the terminal reports but that has no place in the key table (F11, a character that
// code page 437 lacks, ...). No dialogue gives it a meaning, so it is refused like any unknown key.
constexpr int Unknown = 0;
}  // namespace scan

namespace key {
inline const std::string Enter = "\r";
inline const std::string Esc = "\x1b";
inline const std::string Backspace = "\b";
inline std::string F(int n) {
  return extended_key(scan::F1 + n - 1);
}
inline const std::string Up = extended_key(scan::Up);
inline const std::string Down = extended_key(scan::Down);
inline const std::string Left = extended_key(scan::Left);
inline const std::string Right = extended_key(scan::Right);
inline const std::string Ins = extended_key(scan::Ins);
inline const std::string Del = extended_key(scan::Del);
inline const std::string Home = extended_key(scan::Home);
inline const std::string End = extended_key(scan::End);
inline const std::string PgUp = extended_key(scan::PgUp);
inline const std::string PgDn = extended_key(scan::PgDn);
inline const std::string Unknown = extended_key(scan::Unknown);
}  // namespace key

inline bool is_extended(std::string_view key_text) {
  return key_text.size() == 2 && key_text[0] == '\0';
}

inline int scan_code_of(std::string_view key_text) {
  return is_extended(key_text) ? static_cast<unsigned char>(key_text[1]) : 0;
}

// F1..F10.
inline bool is_function_key(int scan_code) {
  return scan_code >= scan::F1 && scan_code <= scan::F10;
}

// A readable name for a key text ("F1", "Up", "Enter", "a"), as the key test shows it. Typed
// characters are named by their code page 437 glyph in UTF-8.
std::string key_name(std::string_view key_text);

// The codes of a key text, as "code 0, scan 59" or "code 130".
std::string key_codes(std::string_view key_text);

}  // namespace cardoro
