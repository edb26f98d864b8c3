// Keys as the real binary decodes them from the bytes a terminal sends, whichever of the common
// forms the terminal uses, shown by the key test.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/pty_session.hpp"

namespace cardoro::testing {
namespace {

struct KeyCase {
  std::string bytes;
  std::string shown;
};

std::string extended(const std::string& name, int scan) {
  return name + "  (code 0, scan " + std::to_string(scan) + ")";
}

std::vector<KeyCase> key_cases() {
  std::vector<KeyCase> cases = {
      // xterm and vt100 function keys
      {"\033OP", extended("F1", 59)},
      {"\033OQ", extended("F2", 60)},
      {"\033OR", extended("F3", 61)},
      {"\033OS", extended("F4", 62)},
      {"\033[21~", extended("F10", 68)},
      // rxvt and the Linux console
      {"\033[11~", extended("F1", 59)},
      {"\033[[A", extended("F1", 59)},
      {"\033[[E", extended("F5", 63)},
      // cursor keys in both the normal and the application form
      {"\033[A", extended("Up", 72)},
      {"\033OA", extended("Up", 72)},
      {"\033[B", extended("Down", 80)},
      {"\033OB", extended("Down", 80)},
      {"\033[C", extended("Right", 77)},
      {"\033OC", extended("Right", 77)},
      {"\033[D", extended("Left", 75)},
      {"\033OD", extended("Left", 75)},
      {"\033[2~", extended("Ins", 82)},
      {"\033[3~", extended("Del", 83)},
      {"\033[H", extended("Home", 71)},
      {"\033[1~", extended("Home", 71)},
      {"\033OH", extended("Home", 71)},
      {"\033[F", extended("End", 79)},
      {"\033[4~", extended("End", 79)},
      {"\033[5~", extended("PgUp", 73)},
      {"\033[6~", extended("PgDn", 81)},
      // one key, two bytes
      {"\b", "Backspace  (code 8)"},
      {"\x7f", "Backspace  (code 8)"},
      {"\r", "Enter  (code 13)"},
      {"\n", "Enter  (code 13)"},
      {"\033", "Esc  (code 27)"},
      // control keys reach the program: no flow control, and code 0 alone is no extended key
      {"\t", "Tab  (code 9)"},
      {"\x13", "Ctrl-S  (code 19)"},
      {"\x11", "Ctrl-Q  (code 17)"},
      {std::string(1, '\0'), "unknown key  (code 0, scan 0)"},
      // typed characters: é is in code page 437, ł is not
      {"a", "a  (code 97)"},
      {"\xc3\xa9", "é  (code 130)"},
      {"\xc3\x87", "Ç  (code 128)"},
      {"\xc5\x82", "unknown key  (code 0, scan 0)"},
      // a key the key table has no place for
      {"\033[23~", "unknown key  (code 0, scan 0)"},
  };
  // Alt+1 .. Alt+9 and Alt+0 stand for F1 .. F10.
  for (int n = 1; n <= 10; ++n)
    cases.push_back({std::string("\033") + static_cast<char>('0' + n % 10),
                     extended("F" + std::to_string(n), 58 + n)});
  return cases;
}

TEST(PresenterKeys, EveryFormOfAKeyDecodesToItsKeyText) {
  KeyTestScreen key_test(key_test_command("xterm-256color"));
  ASSERT_TRUE(key_test.ready()) << key_test.screen().dump();
  for (const KeyCase& c : key_cases()) {
    // A different key first, so that the same name twice in a row still shows a change.
    ASSERT_TRUE(key_test.press(".", ".  (code 46)")) << key_test.screen().dump();
    EXPECT_TRUE(key_test.press(c.bytes, c.shown, std::chrono::milliseconds(2000)))
        << "sent " << ::testing::PrintToString(c.bytes) << ", want " << c.shown << ", shown "
        << key_test.last_key();
  }
}

// In the C locale no byte from 128 up is a character: such a byte comes in as an unknown key,
// which every dialogue refuses with a beep, instead of being lost without a sign. Everything of
// ASCII reads as it does with UTF-8.
TEST(PresenterKeys, WithoutUtf8ABytePastAsciiIsAnUnknownKey) {
  KeyTestScreen key_test(key_test_command("xterm-256color", "C"));
  ASSERT_TRUE(key_test.ready()) << key_test.screen().dump();
  const KeyCase cases[] = {
      {"\xe9", "unknown key  (code 0, scan 0)"},
      {"\x80", "unknown key  (code 0, scan 0)"},
      {"\xff", "unknown key  (code 0, scan 0)"},
      {"a", "a  (code 97)"},
      {"\033OP", extended("F1", 59)},
      {"\0330", extended("F10", 68)},
      {"\033[A", extended("Up", 72)},
      {"\x7f", "Backspace  (code 8)"},
      {"\033", "Esc  (code 27)"},
  };
  for (const KeyCase& c : cases) {
    ASSERT_TRUE(key_test.press(".", ".  (code 46)")) << key_test.screen().dump();
    EXPECT_TRUE(key_test.press(c.bytes, c.shown, std::chrono::milliseconds(2000)))
        << "sent " << ::testing::PrintToString(c.bytes) << ", want " << c.shown << ", shown "
        << key_test.last_key();
  }
}

// A lone Esc is a key of its own: it waits for the rest of a sequence no longer than the user's
// ESCDELAY, or 25 ms (curses' own default is a full second).
TEST(PresenterKeys, LoneEscWaitsOnlyForTheEscDelay) {
  using std::chrono::milliseconds;
  const struct {
    std::vector<std::string> environment;
    milliseconds at_least, below;
  } cases[] = {
      {{}, milliseconds(0), milliseconds(500)},
      {{"ESCDELAY=1500"}, milliseconds(1000), milliseconds(5000)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.environment.empty() ? "ESCDELAY unset" : c.environment.front());
    KeyTestScreen key_test(key_test_command("xterm-256color", "C.UTF-8", c.environment));
    ASSERT_TRUE(key_test.ready()) << key_test.screen().dump();
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_TRUE(key_test.press("\033", "Esc  (code 27)"));
    const auto took = std::chrono::steady_clock::now() - sent;
    EXPECT_GE(took, c.at_least);
    EXPECT_LT(took, c.below);
  }
}

TEST(PresenterKeys, EscTwiceInARowEndsTheKeyTestButNotEscAfterAnotherKey) {
  KeyTestScreen key_test(key_test_command("xterm-256color"));
  ASSERT_TRUE(key_test.ready()) << key_test.screen().dump();
  ASSERT_TRUE(key_test.press("\033", "Esc  (code 27)"));
  ASSERT_TRUE(key_test.press("x", "x  (code 120)"));
  ASSERT_TRUE(key_test.press("\033", "Esc  (code 27)"));
  EXPECT_EQ(key_test.wait_exit(std::chrono::milliseconds(200)), std::nullopt);
  key_test.write("\033");
  EXPECT_EQ(key_test.wait_exit(), ExitStatus::exit_code(0));
}

}  // namespace
}  // namespace cardoro::testing
