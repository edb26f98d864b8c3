// Keys as the real binary decodes them from the bytes a terminal sends, whichever of the common
// forms the terminal uses, shown by the key test.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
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
      // typed characters: é is in code page 437; ł and Ø are not and take the letter an import
      // gives them; ж would take two letters and 中 has none, so both are refused
      {"a", "a  (code 97)"},
      {"\xc3\xa9", "é  (code 130)"},
      {"\xc3\x87", "Ç  (code 128)"},
      {"\xc5\x82", "l  (code 108)"},
      {"\xc3\x98", "Ö  (code 153)"},
      {"\xe1\xbb\x85", "ê  (code 136)"},
      {"\xd0\xb0", "a  (code 97)"},
      {"\xd0\xb6", "unknown key  (code 0, scan 0)"},
      {"\xe4\xb8\xad", "unknown key  (code 0, scan 0)"},
      // Code page 437 draws its control codes as glyphs too, but as keys those codes are Esc,
      // Enter, Backspace, Tab and the Ctrl keys: a typed or pasted arrow or note is refused.
      {"\xe2\x86\x90", "unknown key  (code 0, scan 0)"},  // ← (27)
      {"\xe2\x99\xaa", "unknown key  (code 0, scan 0)"},  // ♪ (13)
      {"\xe2\x97\x98", "unknown key  (code 0, scan 0)"},  // ◘ (8)
      {"\xe2\x98\xba", "unknown key  (code 0, scan 0)"},  // ☺ (1)
      {"\xe2\x8c\x82", "⌂  (code 127)"},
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

// What a terminal sends for keys the program has no use for, or whose sequence the terminal's
// description lacks, is read as one key: never as an Esc (which leaves a form, or ends the
// program in the main menu) followed by the rest of its bytes as typed characters. The keypad
// in its application mode (which curses switches on with the cursor keys) types its characters.
TEST(PresenterKeys, AnUnknownSequenceIsOneKeyAndTheKeypadTypesItsCharacters) {
  const std::string unknown = "unknown key  (code 0, scan 0)";
  const struct {
    std::string term;
    std::vector<KeyCase> keys;
  } terminals[] = {
      // screen's description has no Shift or Ctrl keys and no keypad.
      {"screen",
       {
           {"\033[1;2A", unknown},         // Shift-Up
           {"\033[1;5D", unknown},         // Ctrl-Left
           {"\033[1;2R", unknown},         // Shift-F3
           {"\033[24;5~", unknown},        // Ctrl-F12
           {"\033[25~", unknown},          // Shift-F1 on the Linux console
           {"\033[[F", unknown},           // a Linux console key past F5
           {"\033a", unknown},             // Alt-a
           {"\033\xc3\xa9", unknown},      // Alt-é
           {"\033O", unknown},             // Alt-O
           {"\xf0\x9f\x98\x80", unknown},  // an emoji: four bytes, one key
           {"\033Op", "0  (code 48)"},
           {"\033Oq", "1  (code 49)"},
           {"\033Oy", "9  (code 57)"},
           {"\033Ok", "+  (code 43)"},
           {"\033Om", "-  (code 45)"},
           {"\033Oj", "*  (code 42)"},
           {"\033Oo", "/  (code 47)"},
           {"\033On", ".  (code 46)"},
           {"\033OM", "Enter  (code 13)"},
           {"\0335", extended("F5", 63)},
       }},
      // xterm's description binds keypad keys to codes of its own.
      {"xterm-256color",
       {
           {"\033Oq", "1  (code 49)"},
           {"\033Ou", "5  (code 53)"},
           {"\033Op", "0  (code 48)"},
           {"\033Ok", "+  (code 43)"},
           {"\033[1;2A", unknown},
       }},
  };
  for (const auto& terminal : terminals) {
    SCOPED_TRACE("TERM=" + terminal.term);
    KeyTestScreen key_test(key_test_command(terminal.term));
    ASSERT_TRUE(key_test.ready()) << key_test.screen().dump();
    // Fill the list of keys read, so that the key before the last always shows on the same row.
    for (int i = 0; i < 16; ++i)
      ASSERT_TRUE(key_test.press(i % 2 ? "," : ";", i % 2 ? ",  (code 44)" : ";  (code 59)"));
    for (const KeyCase& c : terminal.keys) {
      ASSERT_TRUE(key_test.press(",", ",  (code 44)")) << key_test.screen().dump();
      EXPECT_TRUE(key_test.press(c.bytes, c.shown, std::chrono::milliseconds(2000)))
          << "sent " << ::testing::PrintToString(c.bytes) << ", want " << c.shown << ", shown "
          << key_test.last_key();
      EXPECT_NE(key_test.screen().row_text(20).find(",  (code 44)"), std::string::npos)
          << "sent " << ::testing::PrintToString(c.bytes) << ": more than one key\n"
          << key_test.screen().dump();
    }
  }
}

// Typed characters as they reach the program through a pseudo-terminal, ssh or a paste: the
// bytes of one character may come in two reads, and a byte that is no character of the locale
// (from a terminal set to another encoding) is refused like any other unknown key, never lost
// without a sign.
TEST(PresenterKeys, ACharacterInPiecesIsOneKeyAndAStrayByteIsRefused) {
  const std::string unknown = "unknown key  (code 0, scan 0)";
  KeyTestScreen key_test(key_test_command("xterm-256color"));
  ASSERT_TRUE(key_test.ready()) << key_test.screen().dump();
  const struct {
    std::vector<std::string> pieces;  // written one after the other, a little apart
    std::string shown;
  } cases[] = {
      {{"\xc3", "\xa9"}, "é  (code 130)"},
      {{"\xe2\x94", "\x82"}, "│  (code 179)"},
      {{"\xe2", "\x82", "\xac"}, unknown},  // the euro sign: no code page 437 character
      {{"\xe9"}, unknown},                  // é in Latin-1
      {{"\xff"}, unknown},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(key_test.press(".", ".  (code 46)")) << key_test.screen().dump();
    for (std::size_t i = 0; i + 1 < c.pieces.size(); ++i) {
      key_test.write(c.pieces[i]);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(key_test.press(c.pieces.back(), c.shown, std::chrono::milliseconds(2000)))
        << "sent " << ::testing::PrintToString(c.pieces) << ", want " << c.shown << ", shown "
        << key_test.last_key();
  }
  // A character cut short by another key: the cut piece is refused, and the key still comes. The
  // list of keys read is full by now, so the key before the last shows on row 20.
  for (int i = 0; i < 16; ++i)
    ASSERT_TRUE(key_test.press(i % 2 ? "," : ";", i % 2 ? ",  " : ";  "));
  EXPECT_TRUE(key_test.press("\xc3x", "x  (code 120)")) << key_test.last_key();
  EXPECT_NE(key_test.screen().row_text(20).find(unknown), std::string::npos)
      << key_test.screen().dump();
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
