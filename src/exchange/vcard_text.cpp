/*
 * Converts vCard text values between plain and escaped form, each function in a single pass from
 * left to right. When reading, the order matters: quoted-printable is decoded before
 * version3_escaped, so that the line ends it yields get escaped too. The value is then split, and
 * only the pieces are unescaped, since unescaping first would turn an escaped separator into a
 * real one.
 */
#include "exchange/vcard_text.hpp"

#include <array>

namespace cardoro {

std::string escape_vcard_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_escaped_vcard_text(out, text);
  return out;
}

namespace {

// Whether a byte stands for itself in a text value: a table, since every byte of every value is
// looked up in it.
constexpr std::array<bool, 256> kPlainBytes = [] {
  std::array<bool, 256> plain{};
  plain.fill(true);
  for (const char c : {'\r', '\n', '\\', ',', ';'}) plain[static_cast<unsigned char>(c)] = false;
  return plain;
}();

}  // namespace

void append_escaped_vcard_text(std::string& out, std::string_view text) {
  // The cast keeps bytes of 0x80 and above, negative where char is signed, from indexing before
  // the table.
  const auto plain = [](char c) { return kPlainBytes[static_cast<unsigned char>(c)]; };
  for (std::size_t i = 0; i < text.size(); ++i) {
    // What needs no escape goes over a run at a time.
    std::size_t end = i;
    while (end < text.size() && plain(text[end])) ++end;
    out.append(text.substr(i, end - i));
    if (end == text.size()) return;
    i = end;
    const char c = text[i];
    if (c == '\r') {
      // A CR LF pair is one line end.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\\n";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      if (c == '\\' || c == ',' || c == ';') out += '\\';
      out += c;
    }
  }
}

std::string unescape_vcard_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A backslash that ends the text has nothing to escape and is kept.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char escaped = text[++i];
    out += escaped == 'n' || escaped == 'N' ? '\n' : escaped;
  }
  return out;
}

std::vector<std::string_view> split_vcard_value(std::string_view value, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\') {
      // Steps over the escaped character, so "a\;b;c" cut at ";" gives "a\;b" and "c". After a
      // final backslash this passes the end, which just ends the loop.
      ++i;
    } else if (value[i] == separator) {
      pieces.push_back(value.substr(start, i - start));
      start = i + 1;
    }
  }
  // Pushed even when empty: an empty value gives one empty piece, and "a;" gives "a" and "".
  pieces.push_back(value.substr(start));
  return pieces;
}

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string decoded_quoted_printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int high = text[i] == '=' && i + 2 < text.size() ? hex_digit(text[i + 1]) : -1;
    const int low = high >= 0 ? hex_digit(text[i + 2]) : -1;
    if (low < 0) {
      out += text[i];
      continue;
    }
    // "=C3" gives 12 * 16 + 3 = 195, one byte; a UTF-8 character may take several such triplets.
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

std::string version3_escaped(std::string_view value, bool commas_separate) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    // Must come before the plain backslash case, which would double the backslash and leave the
    // semicolon a separator.
    if (c == '\\' && i + 1 < value.size() && value[i + 1] == ';') {
      out += "\\;";
      ++i;
    } else if (c == '\\' || (c == ',' && !commas_separate)) {
      out += '\\';
      out += c;
    } else if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace cardoro
