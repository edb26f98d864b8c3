// A terminal emulator in memory (libvterm): the bytes a program writes to its terminal go in, and
// the cells a person would see come out, with their glyphs, colours and attributes.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace cardoro::testing {

// A cell's colour as the program asked for it.
struct TermColor {
  enum Kind { kDefault, kIndexed, kRgb } kind = kDefault;
  int index = -1;  // the palette index when kIndexed
  std::uint8_t red = 0, green = 0, blue = 0;
  static TermColor indexed(int i) { return {kIndexed, i, 0, 0, 0}; }
  bool operator==(const TermColor&) const = default;
};
std::string describe(const TermColor& color);
// For test failure messages.
inline void PrintTo(const TermColor& color, std::ostream* out) {
  *out << describe(color);
}

class VirtualTerminal {
 public:
  VirtualTerminal(int rows, int columns);
  ~VirtualTerminal();
  VirtualTerminal(const VirtualTerminal&) = delete;
  VirtualTerminal& operator=(const VirtualTerminal&) = delete;

  void feed(std::string_view bytes);
  void resize(int rows, int columns);
  int rows() const { return rows_; }
  int columns() const { return columns_; }

  // Rows and columns are 1-based. A cell's glyph in UTF-8 (an empty cell reads as a blank).
  std::string glyph(int row, int column) const;
  // The whole row, blanks included, in UTF-8.
  std::string row_text(int row) const;
  // Every row, numbered, for failure messages.
  std::string dump() const;
  TermColor foreground(int row, int column) const;
  TermColor background(int row, int column) const;
  bool reverse(int row, int column) const;
  bool bold(int row, int column) const;

  bool alternate_screen() const { return alternate_screen_; }
  bool cursor_visible() const { return cursor_visible_; }
  // Whether the program left the cursor keys in application mode (they would send ESC O A).
  bool cursor_keys_in_application_mode();
  // The bytes the terminal itself answered (to status queries), in order.
  const std::string& replies() const { return replies_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int rows_, columns_;
  bool alternate_screen_ = false;
  bool cursor_visible_ = true;
  std::string replies_;
};

// The text a program sent to a terminal with its control sequences (CSI, OSC, DCS, two-byte
// escapes and character set designations) taken out, as Unicode characters. Malformed UTF-8
// becomes U+FFFD.
std::u32string text_outside_escapes(std::string_view raw, bool utf8 = true);

}  // namespace cardoro::testing
