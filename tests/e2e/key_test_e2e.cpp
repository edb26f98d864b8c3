// The key test as a user meets it: the real binary in tmux at 80 x 25, keys sent the way tmux
// sends them from a keyboard, and the shell's terminal back in order afterwards.
#include <gtest/gtest.h>

#include <string>

#include "support/harness.hpp"
#include "support/journey.hpp"
#include "support/tmux_session.hpp"

namespace cardoro::testing {
namespace {

constexpr int kLastKeyRow = 23, kLastKeyColumn = 3;

struct Press {
  std::string tmux_key;  // a tmux key name, or empty to send `bytes`
  std::string bytes;
  std::string shown;
};

TEST(KeyTestInTmux, ShowsEachKeyAndGivesTheTerminalBack) {
  TempDir dir;
  Journey user(dir.path(),
               {.arguments = "--keytest",
                .then = "echo \"modes: $(stty -a | tr ' ' '\\n' | grep -xE -- '-?(icanon|echo)' | "
                        "tr '\\n' ' ')\""});
  user.wait_for_text(kLastKeyRow, kLastKeyColumn, "Last key:");
  EXPECT_EQ(user.tmux().pane_format("#{alternate_on}"), "1");

  const Press presses[] = {
      {"F1", "", "F1  (code 0, scan 59)"},  {"F10", "", "F10  (code 0, scan 68)"},
      {"M-1", "", "F1  (code 0, scan 59)"}, {"Up", "", "Up  (code 0, scan 72)"},
      {"IC", "", "Ins  (code 0, scan 82)"}, {"DC", "", "Del  (code 0, scan 83)"},
      {"Escape", "", "Esc  (code 27)"},     {"BSpace", "", "Backspace  (code 8)"},
      {"", "\xc3\xa9", "é  (code 130)"},    {"Escape", "", "Esc  (code 27)"},
  };
  for (const Press& press : presses) {
    SCOPED_TRACE("after " + (press.tmux_key.empty() ? press.bytes : press.tmux_key));
    if (press.tmux_key.empty()) {
      user.tmux().send_bytes(press.bytes);
    } else {
      user.press(press.tmux_key);
    }
    user.wait_for_text(kLastKeyRow, kLastKeyColumn, "Last key: " + press.shown);
  }

  // The second Esc in a row ends it.
  user.press("Escape");
  user.wait_for("exit=0");
  user.wait_for("modes: icanon echo");
  EXPECT_EQ(user.tmux().pane_format("#{alternate_on}"), "0");
  EXPECT_EQ(user.tmux().pane_format("#{cursor_flag}"), "1");
  EXPECT_EQ(user.tmux().pane_format("#{keypad_cursor_flag}"), "0");
}

// An interactive shell in the pane, with job control, so that Ctrl-Z stops the program.
class ShellPane {
 public:
  explicit ShellPane(const std::string& directory)
      : tmux_({.command = "PS1='ready$ ' exec /bin/sh -i", .directory = directory}) {}
  TmuxSession& tmux() { return tmux_; }

  // Waits for one more prompt than has been seen: the shell must be back before it is typed to.
  bool wait_for_prompt() {
    const std::size_t seen = seen_;
    const bool shown = tmux_.wait_until([&](const std::string& pane) {
      seen_ = prompts(pane);
      return seen_ > seen;
    });
    return shown;
  }
  void type_line(const std::string& line) {
    tmux_.send_text(line);
    tmux_.send_keys({"Enter"});
  }

 private:
  static std::size_t prompts(const std::string& pane) {
    std::size_t count = 0;
    for (auto at = pane.find("ready$"); at != std::string::npos; at = pane.find("ready$", at + 1))
      ++count;
    return count;
  }
  TmuxSession tmux_;
  std::size_t seen_ = 0;
};

// Ctrl-Z hands the terminal back to the shell; on resume the picture comes back as it was.
TEST(KeyTestInTmux, CtrlZSuspendsAndTheScreenComesBackOnResume) {
  TempDir dir;
  ShellPane shell(dir.path());
  TmuxSession& tmux = shell.tmux();
  ASSERT_TRUE(shell.wait_for_prompt()) << tmux.capture();
  shell.type_line(shell_quote(CARDORO_BINARY) + " --keytest");
  ASSERT_TRUE(tmux.wait_for_row(kLastKeyRow, "Last key:")) << tmux.capture();
  tmux.send_keys({"a"});
  ASSERT_TRUE(tmux.wait_for_row(kLastKeyRow, "Last key: a  (code 97)")) << tmux.capture();

  tmux.send_keys({"C-z"});
  ASSERT_TRUE(shell.wait_for_prompt()) << tmux.capture();
  EXPECT_TRUE(tmux.wait_for("Stopped")) << tmux.capture();
  EXPECT_EQ(tmux.pane_format("#{alternate_on}"), "0");
  EXPECT_EQ(tmux.pane_format("#{cursor_flag}"), "1");

  shell.type_line("fg");
  ASSERT_TRUE(tmux.wait_for_row(kLastKeyRow, "Last key: a  (code 97)")) << tmux.capture();
  EXPECT_TRUE(tmux.wait_for_row(1, "Cardoro key test")) << tmux.capture();
  tmux.send_keys({"b"});
  EXPECT_TRUE(tmux.wait_for_row(kLastKeyRow, "Last key: b  (code 98)")) << tmux.capture();

  tmux.send_keys({"Escape"});
  ASSERT_TRUE(tmux.wait_for_row(kLastKeyRow, "Last key: Esc")) << tmux.capture();
  tmux.send_keys({"Escape"});
  ASSERT_TRUE(shell.wait_for_prompt()) << tmux.capture();
  shell.type_line("echo \"status=$?\"");
  EXPECT_TRUE(tmux.wait_for("status=0")) << tmux.capture();
  EXPECT_EQ(tmux.pane_format("#{alternate_on}"), "0");
}

}  // namespace
}  // namespace cardoro::testing
