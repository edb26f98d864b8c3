#include <gtest/gtest.h>

#include <string>

#include "support/harness.hpp"
#include "ui/field_editor.hpp"
#include "ui/prompts.hpp"

namespace cardoro {
namespace {

using testing::Harness;

constexpr int kRow = 5, kColumn = 20;

struct FieldTest : ::testing::Test {
  Harness h;
  void SetUp() override { h.clear_in_grey_on_blue(); }
  void run(int length, const std::string& initial, const std::string& keys) {
    h.state.editor.editor_max_length = length;
    h.state.editor.editor_initial_text = initial;
    h.screen().move_cursor(kRow, kColumn);
    h.type(keys);
    edit_field(h.state);
  }
};

std::string padded(const std::string& value, int length) {
  return value + std::string(length - value.size(), '_');
}

TEST_F(FieldTest, AnswersAndTheKeysThatEndThem) {
  const struct {
    int length;
    std::string initial, keys, answer;
    int scan_code;
    bool quit;
  } cases[] = {
      // Enter drops the text right of the cursor: at once it drops everything.
      {17, "Smith", "{Enter}", "", 0, false},
      {17, "Smith", "{Up}", "Smith", 72, false},
      {17, "Smith", "{Down}", "Smith", 80, false},
      {17, "Smith", "{Right*5}{Enter}", "Smith", 0, false},
      {17, "Smith", "{Right*2}{Enter}", "Sm", 0, false},
      // Inner blanks stay, trailing blanks and underscores go.
      {17, "", "ab  cd  {Enter}", "ab  cd", 0, false},
      {1, "", "a", "a", 0, false},
      {1, "", " ", "", 0, false},
      {1, "", "_", "", 0, false},
      {4, "abc", "{Ins}{Up}", " abc", 72, false},
      {4, "abc", "{Del}{Up}", "bc", 72, false},
      {5, "abcd", "{Right*2}{Bksp}{Up}", "acd", 72, false},
      {5, "abcd", "{Right*3}{Left*2}X{Down}", "aXcd", 80, false},
      // Esc and F1 keep the text as edited so far; F2 updates.
      {17, "Smith", "{Right*2}{Esc}", "Smith", 0, true},
      {17, "Smith", "x{F1}", "xmith", 59, true},
      {17, "Smith", "{F2}", "Smith", 60, false},
      // Ins loses the last character of a full field.
      {3, "abc", "{Ins}{Up}", " ab", 72, false},
      // Letters of code page 437 up to 175 are typed; é is 130.
      {4, "", "é{Enter}", "\x82", 0, false},
  };
  for (const auto& c : cases) {
    SetUp();
    run(c.length, c.initial.empty() ? "" : padded(c.initial, c.length), c.keys);
    EXPECT_EQ(h.state.editor.editor_answer, c.answer) << c.initial << " " << c.keys;
    EXPECT_EQ(h.state.editor.last_scan_code, c.scan_code) << c.initial << " " << c.keys;
    EXPECT_EQ(h.state.editor.quit_flag, c.quit) << c.initial << " " << c.keys;
  }
}

TEST_F(FieldTest, ARequestIsWhatTheEntryGetsAndItsAnswerIsWhatTheEntryLeft) {
  const struct {
    FieldRequest request;
    std::string keys, shown, answer;
    int scan_code;
    bool quit;
  } cases[] = {
      {{.max_length = 5, .initial_text = "ab"}, "{Right*2}c{Down}", "abc__", "abc", 80, false},
      {{.max_length = 3, .initial_text = "abcdef"}, "{Right*3}{Enter}", "abc", "abc", 0, false},
      {{.max_length = 4}, "Sm{Esc}", "Sm__", "Sm", 0, true},
      {{.max_length = 1}, "y", "y", "y", 0, false},
  };
  for (const auto& c : cases) {
    SetUp();
    // What an earlier caller left by hand does not reach this entry.
    h.state.editor.editor_max_length = 9;
    h.state.editor.editor_initial_text = "left over";
    h.screen().move_cursor(kRow, kColumn);
    h.type(c.keys);
    const FieldAnswer answer = edit_field(h.state, c.request);
    EXPECT_EQ(h.text(kRow, kColumn, c.request.max_length + 1), c.shown + " ") << c.keys;
    EXPECT_EQ(answer.answer, c.answer) << c.keys;
    EXPECT_EQ(answer.scan_code, c.scan_code) << c.keys;
    EXPECT_EQ(answer.quit, c.quit) << c.keys;
    // The state holds the same, for the dialogues that read it after a later call.
    EXPECT_EQ(h.state.editor.editor_answer, c.answer) << c.keys;
    EXPECT_EQ(h.state.editor.last_scan_code, c.scan_code) << c.keys;
    EXPECT_EQ(h.state.editor.quit_flag, c.quit) << c.keys;
    EXPECT_EQ(h.state.editor.editor_max_length, c.request.max_length) << c.keys;
    EXPECT_TRUE(h.state.editor.editor_initial_text.empty()) << c.keys;
  }
}

TEST_F(FieldTest, KeysThatDoNothingBeepAndChangeNothing) {
  const struct {
    int length;
    std::string initial, keys;
    int beeps;
    std::string answer;
  } cases[] = {
      {17, "Smith", "{Bksp}{Left}{Up}", 2, "Smith"},
      {2, "", "abc{Enter}", 1, "ab"},                        // typing at the end of the field
      {2, "ab", "{Right*2}{Right}{Del}{Ins}{Up}", 3, "ab"},  // at the end of the field
      {17, "", "\x01\x1f{Up}", 2, ""},                       // control characters
      {17, "", "│█{Up}", 2, ""},                             // above code 175
      {17, "Smith", "{Home}{End}{PgUp}{PgDn}{F3}{F10}{Up}", 6, "Smith"},
      // In a one-character field Del, Ins, Right, Left and Backspace mean nothing.
      {1, "", "{Del}{Ins}{Right}{Left}{Bksp}x", 5, "x"},
      // Function keys without help pages in a one-character field.
      {1, "", "{F1}{F2}y", 2, "y"},
  };
  for (const auto& c : cases) {
    SetUp();
    const int before = h.terminal.beeps();
    h.state.legend.help_key_count = 0;
    run(c.length, c.initial.empty() ? "" : padded(c.initial, c.length), c.keys);
    EXPECT_EQ(h.terminal.beeps() - before, c.beeps) << c.keys;
    EXPECT_EQ(h.state.editor.editor_answer, c.answer) << c.keys;
  }
}

TEST_F(FieldTest, KeysTypedBeforeTheFieldShowsAreDiscarded) {
  h.type_ahead("xyz{Enter}");
  run(17, padded("Smith", 17), "{Up}");
  EXPECT_EQ(h.state.editor.editor_answer, "Smith");
  EXPECT_EQ(h.terminal.keys_left(), 0u);
}

TEST_F(FieldTest, TheCursorCellIsDrawnInBlackOnWhite) {
  h.state.editor.editor_max_length = 17;
  h.screen().move_cursor(kRow, kColumn);
  h.type("ab");
  // The script runs out after two letters: the screen shows the field as it stands.
  EXPECT_THROW(edit_field(h.state), Stop);
  EXPECT_EQ(h.text(kRow, kColumn, 18), "ab" + std::string(15, '_') + " ");
  EXPECT_EQ(h.colors(kRow, kColumn + 1), std::make_pair(7, 1));
  EXPECT_EQ(h.colors(kRow, kColumn + 2), std::make_pair(0, 7));  // the cursor
  EXPECT_EQ(h.colors(kRow, kColumn + 3), std::make_pair(7, 1));
  EXPECT_EQ(h.screen().cursor_column(), kColumn + 2);
}

TEST_F(FieldTest, AtTheEndOfTheFieldTheCursorIsTheBlankAfterIt) {
  h.state.editor.editor_max_length = 3;
  h.screen().move_cursor(kRow, kColumn);
  h.type("abc");
  EXPECT_THROW(edit_field(h.state), Stop);
  EXPECT_EQ(h.text(kRow, kColumn, 4), "abc ");
  EXPECT_EQ(h.colors(kRow, kColumn + 3), std::make_pair(0, 7));
}

TEST_F(FieldTest, AFinishedFieldShowsTheAnswerAndNoCursor) {
  run(17, padded("Smith", 17), "{Right*2}x  {Up}");
  EXPECT_EQ(h.state.editor.editor_answer, "Smx");
  EXPECT_EQ(h.text(kRow, kColumn, 18), "Smx" + std::string(14, '_') + " ");
  for (int c = kColumn; c < kColumn + 18; ++c) EXPECT_EQ(h.colors(kRow, c), std::make_pair(7, 1));
  EXPECT_EQ(h.screen().cursor_row(), kRow + 1);
  EXPECT_EQ(h.screen().cursor_column(), 1);
  EXPECT_EQ(h.state.editor.field_row, kRow);
  EXPECT_EQ(h.state.editor.field_column, kColumn);
}

TEST_F(FieldTest, FormModeLetsF1AndF2EndAOneCharacterField) {
  h.state.editor.form_mode = true;
  h.state.legend.help_key_count = 1;
  run(1, "", "{F2}");
  EXPECT_EQ(h.state.editor.last_scan_code, 60);
  EXPECT_FALSE(h.state.editor.quit_flag);
  run(1, "", "{F1}");
  EXPECT_EQ(h.state.editor.last_scan_code, 59);
  EXPECT_TRUE(h.state.editor.quit_flag);
}

TEST_F(FieldTest, AFunctionKeyInAOneCharacterFieldOpensHelpAndReturns) {
  h.state.legend.help_key_count = 1;
  h.state.legend.help_page = 26;
  run(1, "", "{F2}{Esc}");
  // F2 is above the one help key: the refusal, then the key wait.
  EXPECT_EQ(h.text(4, 7, 24), "Use another Function Key");
  EXPECT_EQ(h.text(7, 7, 26), "(Push any key to continue)");
  EXPECT_EQ(h.state.editor.last_scan_code, 60);
  EXPECT_EQ(h.state.editor.editor_answer, "_");
  EXPECT_FALSE(h.state.editor.quit_flag);
  EXPECT_EQ(h.state.legend.help_key_count, 1);
}

TEST_F(FieldTest, YesNoTakesEitherCaseAndRefusesEverythingElse) {
  const struct {
    std::string keys, answer;
    int beeps;
  } cases[] = {{"Y", "y", 0}, {"n", "n", 0}, {"7x{Enter}{Esc}{Up}N", "n", 5}, {"y", "y", 0}};
  for (const auto& c : cases) {
    SetUp();
    h.screen().move_cursor(10, 7);
    h.screen().write_text("Continue (Y/N)?");
    const int before = h.terminal.beeps();
    h.type(c.keys);
    EXPECT_EQ(ask_yes_no(h.state), c.answer == "y") << c.keys;
    EXPECT_EQ(h.state.editor.editor_answer, c.answer) << c.keys;
    EXPECT_EQ(h.terminal.beeps() - before, c.beeps) << c.keys;
    // The answer stands one blank after the question; the question stays.
    EXPECT_EQ(h.text(10, 7, 17), "Continue (Y/N)? " + std::string(1, c.keys.back()));
  }
}

}  // namespace
}  // namespace cardoro
