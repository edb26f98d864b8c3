// The program on every common terminal type, with and without UTF-8: each type's own key
// sequences, taken from its terminfo entry, decode to the program's keys; the frame and the
// arrows are drawn (as glyphs, or through the terminal's line drawing); and the highlights stand
// out from the normal text (by colour, or in reverse video where there are no colours), with
// bright text shown bold where only eight colours exist.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/case_name.hpp"
#include "support/e2e_files.hpp"
#include "support/harness.hpp"
#include "support/journey.hpp"
#include "support/pty_session.hpp"

namespace cardoro::testing {
namespace {

enum class Colours { sixteen, eight, none };

struct TerminalCase {
  std::string name;
  std::string term;
  std::string lang;
  Colours colours;
  std::string arrows;  // the status line's down and up arrows as the terminal shows them
};

// For test failure messages.
void PrintTo(const TerminalCase& c, std::ostream* out) {
  *out << "TERM=" << c.term << " LANG=" << c.lang;
}

std::string case_name(const std::string& term, const std::string& lang) {
  std::string name = term + (lang == "C" ? "_LangC" : "_Utf8");
  for (char& ch : name)
    if (ch == '-') ch = '_';
  return name;
}

// The terminfo string of a key for a terminal type, as tput gives it; empty when the entry has
// none.
std::string terminfo_key(const std::string& term, const std::string& capability) {
  Command tput;
  tput.program = "/bin/sh";
  tput.args = {"-c", "tput -T " + shell_quote(term) + " " + capability};
  tput.environment = {"PATH=/usr/local/bin:/usr/bin:/bin"};
  const CapturedRun run = run_captured(tput);
  return run.status == ExitStatus::exit_code(0) ? run.out : "";
}

struct KeyPress {
  std::string name;        // for messages
  std::string capability;  // its terminfo name
  std::string alternate;   // sent where the entry lacks the key
  std::string shown;       // on the key test's last-key row
};

std::string extended(const std::string& name, int scan) {
  return name + "  (code 0, scan " + std::to_string(scan) + ")";
}

std::vector<KeyPress> key_presses() {
  std::vector<KeyPress> keys;
  // The function keys; Alt+1 .. Alt+0 stand in where a terminal has no F-key.
  for (int n = 1; n <= 10; ++n)
    keys.push_back({"F" + std::to_string(n), "kf" + std::to_string(n),
                    std::string("\033") + static_cast<char>('0' + n % 10),
                    extended("F" + std::to_string(n), 58 + n)});
  keys.push_back({"Up", "kcuu1", "", extended("Up", 72)});
  keys.push_back({"Down", "kcud1", "", extended("Down", 80)});
  keys.push_back({"Left", "kcub1", "", extended("Left", 75)});
  keys.push_back({"Right", "kcuf1", "", extended("Right", 77)});
  // A VT100 has no Ins and Del; terminals that call themselves one send the common forms.
  keys.push_back({"Ins", "kich1", "\033[2~", extended("Ins", 82)});
  keys.push_back({"Del", "kdch1", "\033[3~", extended("Del", 83)});
  keys.push_back({"Backspace", "kbs", "", "Backspace  (code 8)"});
  return keys;
}

class TerminalsInTmux : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(TerminalsInTmux, KeysDecodeFromTheTerminalsOwnSequences) {
  const TerminalCase& c = GetParam();
  TempDir dir;
  Journey user(dir.path(), {.term = c.term, .lang = c.lang, .arguments = "--keytest"});
  user.wait_for("PgUp, PgDn");
  std::string last_shown;
  const auto press = [&](const std::string& bytes, const std::string& shown) {
    // The same name twice in a row shows no change: a different key first.
    if (shown == last_shown) {
      user.tmux().send_bytes(".");
      user.wait_for_text(23, 3, "Last key: .  (code 46)");
    }
    user.tmux().send_bytes(bytes);
    user.wait_for_text(23, 3, "Last key: " + shown);
    last_shown = shown;
  };
  for (const KeyPress& key : key_presses()) {
    SCOPED_TRACE(key.name);
    const std::string sequence = terminfo_key(c.term, key.capability);
    if (sequence.empty()) {
      ASSERT_FALSE(key.alternate.empty()) << "the terminfo entry has no " << key.capability;
      RecordProperty(key.name,
                     "not in terminfo; sent as " + ::testing::PrintToString(key.alternate));
      press(key.alternate, key.shown);
      continue;
    }
    press(sequence, key.shown);
    if (key.name[0] == 'F') press(key.alternate, key.shown);  // Alt+digit everywhere too
  }
  press("\033", "Esc  (code 27)");
  user.tmux().send_bytes("\033");
  user.wait_for("exit=0");
}

TEST_P(TerminalsInTmux, TheFrameArrowsAndHighlightsAreDrawn) {
  const TerminalCase& c = GetParam();
  JourneyFromMainMenu journey(
      [](const std::string& dir) {
        install_new_names_file(dir);
        // Bright white on blue: on a terminal of eight colours the bright text must show bold.
        write_file(dir + "/SETUP.ZD0", "15,1,0,3,1,40,4,48\r\n");
      },
      {.term = c.term, .lang = c.lang, .arguments = ""});
  Journey& user = journey.user();
  const PaneCells cells = user.screen();

  // The frame: rules on rows 1, 5 and 24 and the legend's bar in column 55, with their joints.
  for (int column : {1, 40, 79}) {
    for (int row : {5, 24})
      EXPECT_EQ(cell_at(cells, row, column).glyph, "─") << row << "," << column;
  }
  EXPECT_EQ(cell_at(cells, 5, 55).glyph, "┬");
  EXPECT_EQ(cell_at(cells, 24, 55).glyph, "┴");
  for (int row = 6; row <= 23; ++row) EXPECT_EQ(cell_at(cells, row, 55).glyph, "│") << row;
  // Without UTF-8 the box lines come from the terminal's own line drawing.
  EXPECT_EQ(cell_at(cells, 6, 55).line_drawing, c.lang == "C");
  EXPECT_EQ(text_at(cells, 25, 1, 20), "Select Items with " + c.arrows);

  // The highlighted item and the status line against the normal text beside them.
  const PaneCell highlight = cell_at(cells, 9, 29), status = cell_at(cells, 25, 1),
                 normal = cell_at(cells, 10, 29);
  EXPECT_EQ(highlight.glyph, "A");
  EXPECT_EQ(normal.glyph, "C");
  for (const PaneCell& cell : {highlight, status}) {
    if (c.colours == Colours::none) {
      EXPECT_TRUE(cell.reverse);
    } else {
      EXPECT_EQ(cell.fg, 30);
      EXPECT_EQ(cell.bg, 47);
      EXPECT_FALSE(cell.reverse);
      EXPECT_FALSE(cell.bold);
    }
  }
  switch (c.colours) {
    case Colours::sixteen:
      EXPECT_EQ(normal.fg, 97);
      EXPECT_EQ(normal.bg, 44);
      EXPECT_FALSE(normal.bold);
      break;
    case Colours::eight:
      EXPECT_EQ(normal.fg, 37);
      EXPECT_EQ(normal.bg, 44);
      EXPECT_TRUE(normal.bold);
      break;
    case Colours::none:
      EXPECT_FALSE(normal.reverse);
      break;
  }
  user.quit();
}

std::vector<TerminalCase> terminal_cases() {
  std::vector<TerminalCase> cases;
  const struct {
    const char* term;
    Colours colours;
    const char* arrows_without_utf8;  // where the line drawing has no arrows: v and ^
  } types[] = {
      {"xterm-256color", Colours::sixteen, "v^"},
      {"xterm", Colours::eight, "v^"},
      {"screen", Colours::eight, "↓↑"},
      {"tmux-256color", Colours::sixteen, "↓↑"},
      {"linux", Colours::eight, "↓↑"},
      {"vt100", Colours::none, "v^"},
  };
  for (const auto& type : types) {
    for (const char* lang : {"C.UTF-8", "C"})
      cases.push_back({case_name(type.term, lang), type.term, lang, type.colours,
                       lang == std::string("C") ? type.arrows_without_utf8 : "↓↑"});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Types, TerminalsInTmux, ::testing::ValuesIn(terminal_cases()), CaseName());

}  // namespace
}  // namespace cardoro::testing
