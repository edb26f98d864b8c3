/*
 * Wraps libvterm so that tests can feed it a program's output and ask what each cell shows. Bytes
 * enter through feed, and during that call libvterm updates its grid and calls back into Impl,
 * which records the screen properties and the terminal's replies in the VirtualTerminal. The cell
 * queries read the grid through Impl::cell, which turns 1-based positions into libvterm's 0-based
 * ones. Separately, text_outside_escapes strips control sequences from raw output without any
 * emulator.
 */
#include "support/virtual_terminal.hpp"

#include <vterm.h>

#include <cstdio>
#include <stdexcept>

#include "text/cp437.hpp"

namespace cardoro::testing {

struct VirtualTerminal::Impl {
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  // libvterm keeps a pointer to this table, so it has to live as long as the screen.
  VTermScreenCallbacks callbacks{};

  static int on_property(VTermProp property, VTermValue* value, void* user) {
    auto* self = static_cast<VirtualTerminal*>(user);
    if (property == VTERM_PROP_ALTSCREEN) self->alternate_screen_ = value->boolean != 0;
    if (property == VTERM_PROP_CURSORVISIBLE) self->cursor_visible_ = value->boolean != 0;
    // A nonzero result accepts the change; with 0 libvterm would treat it as refused.
    return 1;
  }
  static void on_reply(const char* bytes, size_t length, void* user) {
    static_cast<VirtualTerminal*>(user)->replies_.append(bytes, length);
  }

  VTermScreenCell cell(int row, int column) const {
    // Zeroed first, because libvterm leaves the cell untouched for a position outside the grid;
    // such a cell then reads as a blank.
    VTermScreenCell c{};
    vterm_screen_get_cell(screen, VTermPos{row - 1, column - 1}, &c);
    return c;
  }
};

std::string describe(const TermColor& color) {
  switch (color.kind) {
    case TermColor::kDefault:
      return "default";
    case TermColor::kIndexed:
      return "index " + std::to_string(color.index);
    case TermColor::kRgb:
      break;
  }
  char text[32];
  std::snprintf(text, sizeof text, "rgb %d,%d,%d", color.red, color.green, color.blue);
  return text;
}

VirtualTerminal::VirtualTerminal(int rows, int columns)
    : impl_(std::make_unique<Impl>()), rows_(rows), columns_(columns) {
  impl_->vt = vterm_new(rows, columns);
  if (impl_->vt == nullptr) throw std::runtime_error("vterm_new failed");
  vterm_set_utf8(impl_->vt, 1);
  // The callbacks get this object's address, so it must stay where it is, which the deleted copy
  // operations ensure.
  vterm_output_set_callback(impl_->vt, &Impl::on_reply, this);
  impl_->screen = vterm_obtain_screen(impl_->vt);
  impl_->callbacks.settermprop = &Impl::on_property;
  vterm_screen_set_callbacks(impl_->screen, &impl_->callbacks, this);
  // Without this, libvterm ignores a program's switch to the alternate screen.
  vterm_screen_enable_altscreen(impl_->screen, 1);
  // The screen must be reset before use. It comes after the callbacks are set, so the properties
  // it initialises are reported to on_property.
  vterm_screen_reset(impl_->screen, 1);
}

VirtualTerminal::~VirtualTerminal() {
  // This frees the screen as well, while impl_ and its callback table still exist.
  vterm_free(impl_->vt);
}

void VirtualTerminal::feed(std::string_view bytes) {
  // libvterm's parser keeps its state between calls, so the output may be cut anywhere, even
  // inside an escape sequence or a UTF-8 character.
  if (!bytes.empty()) vterm_input_write(impl_->vt, bytes.data(), bytes.size());
}

void VirtualTerminal::resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  vterm_set_size(impl_->vt, rows, columns);
}

std::string VirtualTerminal::glyph(int row, int column) const {
  const VTermScreenCell c = impl_->cell(row, column);
  if (c.chars[0] == 0) return " ";
  std::string out;
  // A cell holds a base character and any combining marks, ended by 0 unless the array is full: e
  // followed by U+0301 gives three bytes.
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i)
    append_utf8(out, static_cast<char32_t>(c.chars[i]));
  return out;
}

std::string VirtualTerminal::row_text(int row) const {
  std::string out;
  // Glyphs can take several bytes, so a byte offset in this text is not a column number.
  for (int column = 1; column <= columns_; ++column) out += glyph(row, column);
  return out;
}

std::string VirtualTerminal::dump() const {
  std::string out;
  for (int row = 1; row <= rows_; ++row) {
    char label[16];
    std::snprintf(label, sizeof label, "%2d|", row);
    out += label + row_text(row) + "|\n";
  }
  return out;
}

namespace {

TermColor from_vterm(const VTermColor& color, bool is_default) {
  // Must come first: a default colour also carries an ordinary colour value, which would otherwise
  // be reported as one the program chose.
  if (is_default) return {};
  if (VTERM_COLOR_IS_INDEXED(&color)) return TermColor::indexed(color.indexed.idx);
  return {TermColor::kRgb, -1, color.rgb.red, color.rgb.green, color.rgb.blue};
}

}  // namespace

TermColor VirtualTerminal::foreground(int row, int column) const {
  const VTermScreenCell c = impl_->cell(row, column);
  return from_vterm(c.fg, VTERM_COLOR_IS_DEFAULT_FG(&c.fg));
}

TermColor VirtualTerminal::background(int row, int column) const {
  const VTermScreenCell c = impl_->cell(row, column);
  return from_vterm(c.bg, VTERM_COLOR_IS_DEFAULT_BG(&c.bg));
}

bool VirtualTerminal::reverse(int row, int column) const {
  return impl_->cell(row, column).attrs.reverse != 0;
}

bool VirtualTerminal::bold(int row, int column) const {
  return impl_->cell(row, column).attrs.bold != 0;
}

bool VirtualTerminal::cursor_keys_in_application_mode() {
  // The mode is found by pressing Up: libvterm writes the key's bytes through on_reply, ESC O A in
  // application mode and ESC [ A in normal mode. They are then cut off again, so with 6 bytes of
  // replies before, the text grows to 9 and returns to 6.
  const std::size_t before = replies_.size();
  vterm_keyboard_key(impl_->vt, VTERM_KEY_UP, VTERM_MOD_NONE);
  const std::string sent = replies_.substr(before);
  replies_.resize(before);
  return sent == "\033OA";
}

std::u32string text_outside_escapes(std::string_view raw, bool utf8) {
  constexpr char kEsc = '\033';
  // Unsigned, so that bytes above 0x7f compare correctly in the range tests below.
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(raw[i]); };
  // A control string (OSC, DCS, APC, PM, SOS) runs to BEL or to ESC backslash.
  const auto skip_string = [&](std::size_t i) {
    while (i < raw.size()) {
      if (raw[i] == '\a') return i + 1;
      if (raw[i] == kEsc && i + 1 < raw.size() && raw[i + 1] == '\\') return i + 2;
      ++i;
    }
    return i;
  };
  std::u32string text;
  std::size_t pos = 0;
  while (pos < raw.size()) {
    if (raw[pos] != kEsc) {
      if (utf8) {
        text += next_utf8(raw, pos);
      } else {
        // The byte's value is taken as the character's number, with no code page applied: 0xc4
        // becomes U+00C4.
        text += static_cast<char32_t>(at(pos++));
      }
      continue;
    }
    ++pos;
    // A lone ESC at the very end is dropped.
    if (pos >= raw.size()) break;
    const char kind = raw[pos++];
    // A CSI sequence runs to its first byte from 0x40 to 0x7e: in ESC [1;31mA the m ends it and A
    // is kept. If the text breaks off first, the extra step puts pos past the end, which just
    // stops the loop.
    if (kind == '[') {
      while (pos < raw.size() && (at(pos) < 0x40 || at(pos) > 0x7e)) ++pos;
      ++pos;
    } else if (kind == ']' || kind == 'P' || kind == '_' || kind == '^' || kind == 'X') {
      // An unterminated string swallows the rest of the text.
      pos = skip_string(pos);
    } else if (kind >= 0x20 && kind <= 0x2f) {
      // Intermediates and a final byte: character set designations, ESC # 8, ...
      while (pos < raw.size() && at(pos) >= 0x20 && at(pos) <= 0x2f) ++pos;
      // Steps over the final byte, such as the B of ESC ( B.
      ++pos;
    }
    // Anything else is a two-byte escape (ESC 7, ESC =, ESC M, ...), already passed.
  }
  return text;
}

}  // namespace cardoro::testing
