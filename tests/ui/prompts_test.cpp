#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "support/harness.hpp"
#include "ui/keys.hpp"
#include "ui/prompts.hpp"

namespace cardoro {
namespace {

using testing::Harness;

struct PromptTest : ::testing::Test {
  Harness h;
  void SetUp() override { h.clear_in_grey_on_blue(); }
  void expect_normal_colours_current(const std::string& what) {
    EXPECT_EQ(h.screen().foreground(), 7) << what;
    EXPECT_EQ(h.screen().background(), 1) << what;
  }
};

TEST_F(PromptTest, TheStatusLinePaintsOnlyTheLast79CharactersOfItsText) {
  std::string long_path;
  for (int i = 0; i < 100; ++i) long_path += static_cast<char>('A' + i % 26);
  const struct {
    std::string status_text, shown;
  } cases[] = {
      {long_path, long_path.substr(21)},
      {"Change, Last Name/Key =SM, 3 Recs", "Change, Last Name/Key =SM, 3 Recs"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SetUp();
    // Whatever row 25 held beyond the text must stay as it was.
    for (int column = 1; column <= 80; ++column) h.screen().poke(25, column, '#');
    h.state.status_text = c.status_text;
    h.screen().move_cursor(9, 33);
    show_status_line(h.state);
    const int width = static_cast<int>(c.shown.size());
    EXPECT_EQ(h.text(25, 1, width), c.shown);
    EXPECT_EQ(h.text(25, width + 1, 80 - width), std::string(80 - width, '#')) << c.status_text;
    if (width > 0) {
      EXPECT_EQ(h.colors(25, 1), std::make_pair(0, 7));
      EXPECT_EQ(h.colors(25, width), std::make_pair(0, 7));
    }
    EXPECT_EQ(h.colors(25, width + 1), std::make_pair(7, 1)) << c.status_text;
    EXPECT_EQ(h.screen().cursor_row(), 9) << c.status_text;
    EXPECT_EQ(h.screen().cursor_column(), 33) << c.status_text;
    expect_normal_colours_current(c.status_text);
  }
}

TEST_F(PromptTest, MessagesStandAtColumnSevenOfTheNextRowInTheirColours) {
  const struct {
    const char* name;
    std::function<void(State&)> show;
    int from_row, row;
    std::string text;
    std::pair<int, int> colours;
  } cases[] = {
      {"searching from the top", show_searching, 1, 4, "Searching", {0, 7}},
      {"searching from below", show_searching, 20, 4, "Searching", {0, 7}},
      {"no match", show_no_match, 2, 3, "Match not found", {0, 7}},
      {"working", show_working, 5, 6, "Working...", {7, 1}},
  };
  for (const auto& c : cases) {
    SetUp();
    h.screen().move_cursor(c.from_row, 40);
    c.show(h.state);
    EXPECT_EQ(h.text(c.row, 7, static_cast<int>(c.text.size())), c.text) << c.name;
    EXPECT_EQ(h.text(c.row, 1, 6), std::string(6, ' ')) << c.name;
    EXPECT_EQ(h.colors(c.row, 7), c.colours) << c.name;
    EXPECT_EQ(h.colors(c.row, 7 + static_cast<int>(c.text.size())), std::make_pair(7, 1)) << c.name;
    // Each message ends its line.
    EXPECT_EQ(h.screen().cursor_row(), c.row + 1) << c.name;
    EXPECT_EQ(h.screen().cursor_column(), 1) << c.name;
    expect_normal_colours_current(c.name);
  }
}

TEST_F(PromptTest, TheKeyWaitKeepsTheKeyThatEndedIt) {
  const struct {
    const char* key;
    std::string text;
  } cases[] = {
      {"{Esc}", key::Esc},
      {"{Left}", std::string("\0K", 2)},  // code 0 and the scan code of Left
      {"K", "K"},
  };
  for (const auto& c : cases) {
    SetUp();
    h.screen().move_cursor(4, 40);
    h.type(c.key);
    press_any_key(h.state);
    EXPECT_EQ(h.state.last_key_text, c.text) << c.key;
    EXPECT_EQ(h.text(5, 7, 26), "(Push any key to continue)") << c.key;
    EXPECT_EQ(h.colors(5, 7), std::make_pair(0, 7)) << c.key;
    // No line end: the output position stays after the text.
    EXPECT_EQ(h.screen().cursor_row(), 5) << c.key;
    EXPECT_EQ(h.screen().cursor_column(), 33) << c.key;
    expect_normal_colours_current(c.key);
  }
}

// A print run that stops to ask the person something has sent the printer all it held: the page
// it ejected is out before they are asked for the next sheet or whether to go on.
TEST(PromptPrinter, AQuestionSendsThePrinterTheBytesItHeld) {
  const std::pair<const char*, void (*)(State&)> questions[] = {
      {"press_any_key", press_any_key},
      {"ask_yes_no", [](State& state) { ask_yes_no(state); }},
  };
  for (const auto& [name, ask] : questions) {
    Harness h;
    h.printer().open_printer();
    h.printer().printer_write("\x0c");
    ASSERT_EQ(h.printer_sink.bytes, "") << name;
    // No key is scripted: the wait itself stops, so only what came before it is seen.
    try {
      ask(h.state);
      ADD_FAILURE() << name << " did not wait";
    } catch (const Stop&) {
    }
    EXPECT_EQ(h.printer_sink.bytes, "\x0c") << name;
  }
}

}  // namespace
}  // namespace cardoro
