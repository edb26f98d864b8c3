// What the curses presenter draws, read back from a terminal emulator fed with the real binary's
// output: every code page 437 byte as its glyph, and never a control character as text.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/pty_session.hpp"
#include "text/cp437.hpp"

namespace cardoro::testing {
namespace {

// The key test's chart: byte 16 * r + c at row 6 + r, column 6 + 2 * c.
int chart_row(int byte) {
  return 6 + byte / 16;
}
int chart_column(int byte) {
  return 6 + 2 * (byte % 16);
}

std::string utf8_of(char32_t code_point) {
  std::string out;
  append_utf8(out, code_point);
  return out;
}

std::string hex(char32_t code_point) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code_point));
  return text;
}

// Characters that are not text but the terminal control curses itself relies on. Shift in and
// shift out select a character set: terminals such as vt100 and the Linux console end every
// attribute reset with one.
bool is_terminal_control(char32_t c) {
  return c == U'\r' || c == U'\n' || c == U'\b' || c == U'\a' || c == 0x0e || c == 0x0f;
}

bool printable_unicode(char32_t c) {
  if (c < 0x20) return is_terminal_control(c);
  return !(c >= 0x7f && c <= 0x9f) && c != 0xfffd;
}

bool printable_ascii(char32_t c) {
  return c < 0x20 ? is_terminal_control(c) : c <= 0x7e;
}

// Reports the first few characters that `allowed` refuses; returns how many there are.
int count_refused(const std::u32string& text, bool (*allowed)(char32_t)) {
  int refused = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (allowed(text[i])) continue;
    if (++refused <= 5) ADD_FAILURE() << hex(text[i]) << " sent as text (character " << i << ")";
  }
  return refused;
}

TEST(PresenterGlyphs, EveryByteShowsAsItsCp437Glyph) {
  KeyTestScreen key_test(key_test_command("xterm-256color"));
  ASSERT_TRUE(key_test.ready()) << key_test.screen().dump();
  for (int byte = 0; byte < 256; ++byte) {
    EXPECT_EQ(key_test.screen().glyph(chart_row(byte), chart_column(byte)),
              utf8_of(kCp437Glyphs[byte]))
        << "byte " << byte;
  }
}

// Every character a session sends as text, outside the escape sequences: it must be printable,
// whatever the terminal type, with glyphs, typed characters and line drawing on the screen.
TEST(PresenterGlyphs, NoControlCharacterReachesTheTerminalAsText) {
  for (const char* term : {"xterm-256color", "xterm", "vt100", "linux"}) {
    SCOPED_TRACE(term);
    KeyTestScreen key_test(key_test_command(term));
    ASSERT_TRUE(key_test.ready()) << key_test.screen().dump();
    ASSERT_TRUE(key_test.press("\xc3\xa9", "é  (code 130)"));
    ASSERT_TRUE(key_test.press("\x01", "Ctrl-A  (code 1)"));
    ASSERT_TRUE(key_test.press("\033", "Esc  (code 27)"));
    key_test.write("\033");
    ASSERT_EQ(key_test.wait_exit(), ExitStatus::exit_code(0));

    EXPECT_EQ(count_refused(text_outside_escapes(key_test.pty().output()), printable_unicode), 0);
  }
}

// Without UTF-8 the box lines come out as the terminal's line drawing and every other glyph as a
// plain look-alike: what is sent outside the escapes is printable ASCII only.
TEST(PresenterGlyphs, WithoutUtf8BoxLinesUseLineDrawingAndNothingIsGarbage) {
  KeyTestScreen key_test(key_test_command("xterm-256color", "C"));
  ASSERT_TRUE(key_test.ready()) << key_test.screen().dump();
  const VirtualTerminal& screen = key_test.screen();
  // The rule between the chart and the keys read.
  for (int row = 5; row <= 21; ++row) EXPECT_EQ(screen.glyph(row, 42), "│") << "row " << row;
  const struct {
    int byte;
    const char* shown;
  } cases[] = {
      {179, "│"}, {196, "─"}, {218, "┌"}, {191, "┐"}, {192, "└"}, {217, "┘"}, {197, "┼"},
      {205, "─"}, {186, "│"}, {65, "A"},  {130, "e"}, {154, "U"}, {0, " "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(screen.glyph(chart_row(c.byte), chart_column(c.byte)), c.shown) << "byte " << c.byte;

  ASSERT_TRUE(key_test.press("\033", "Esc  (code 27)"));
  key_test.write("\033");
  ASSERT_EQ(key_test.wait_exit(), ExitStatus::exit_code(0));
  EXPECT_EQ(count_refused(text_outside_escapes(key_test.pty().output(), false), printable_ascii),
            0);
}

}  // namespace
}  // namespace cardoro::testing
