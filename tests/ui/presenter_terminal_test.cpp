// How the real binary takes the terminal and gives it back: the modes and the screen are restored
// on every way out (every signal that would end the program among them), a window too small for
// the picture gets a notice that fits it, and a missing terminal, or one that cannot draw the
// picture, is a clear error.
#include <gtest/gtest.h>

#include <termios.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/e2e_files.hpp"
#include "support/harness.hpp"
#include "support/pty_session.hpp"

namespace cardoro::testing {
namespace {

struct WayOut {
  std::string name;
  std::function<void(KeyTestScreen&)> leave;
  ExitStatus status;
};

void send(KeyTestScreen& key_test, int signal_number) {
  key_test.pty().send_signal(signal_number);
}

WayOut by_signal(int signal_number, ExitStatus status) {
  return {strsignal(signal_number), [signal_number](KeyTestScreen& k) { send(k, signal_number); },
          status};
}

std::vector<WayOut> ways_out() {
  std::vector<WayOut> ways = {
      {"Esc Esc",
       [](KeyTestScreen& k) {
         ASSERT_TRUE(k.press("\033", "Esc  (code 27)"));
         k.write("\033");
       },
       ExitStatus::exit_code(0)},
      {"Ctrl-C typed", [](KeyTestScreen& k) { k.write("\x03"); }, ExitStatus::exit_code(0)},
      // Ctrl-\ quits at once, as it does everywhere, but not with the terminal left raw.
      {"Ctrl-\\ typed", [](KeyTestScreen& k) { k.write("\x1c"); }, ExitStatus::killed_by(SIGQUIT)},
      // A signal that would kill the program without a core dump ends it as Quit does.
      by_signal(SIGINT, ExitStatus::exit_code(0)),
      by_signal(SIGTERM, ExitStatus::exit_code(0)),
      by_signal(SIGHUP, ExitStatus::exit_code(0)),
      by_signal(SIGUSR1, ExitStatus::exit_code(0)),
      by_signal(SIGUSR2, ExitStatus::exit_code(0)),
      by_signal(SIGALRM, ExitStatus::exit_code(0)),
      by_signal(SIGVTALRM, ExitStatus::exit_code(0)),
      by_signal(SIGPROF, ExitStatus::exit_code(0)),
      by_signal(SIGIO, ExitStatus::exit_code(0)),
      by_signal(SIGPWR, ExitStatus::exit_code(0)),
      by_signal(SIGSTKFLT, ExitStatus::exit_code(0)),
      // One that would dump core puts the saved modes back and still dies by its signal.
      by_signal(SIGSEGV, ExitStatus::killed_by(SIGSEGV)),
      by_signal(SIGABRT, ExitStatus::killed_by(SIGABRT)),
      by_signal(SIGBUS, ExitStatus::killed_by(SIGBUS)),
      by_signal(SIGILL, ExitStatus::killed_by(SIGILL)),
      by_signal(SIGFPE, ExitStatus::killed_by(SIGFPE)),
      by_signal(SIGTRAP, ExitStatus::killed_by(SIGTRAP)),
      by_signal(SIGSYS, ExitStatus::killed_by(SIGSYS)),
      by_signal(SIGXCPU, ExitStatus::killed_by(SIGXCPU)),
      by_signal(SIGXFSZ, ExitStatus::killed_by(SIGXFSZ)),
      by_signal(SIGQUIT, ExitStatus::killed_by(SIGQUIT)),
      // Ignored: a printer pipe without a reader fails its write instead. The program goes on,
      // and ends at the keys that end it.
      {"SIGPIPE, then Esc Esc",
       [](KeyTestScreen& k) {
         send(k, SIGPIPE);
         ASSERT_TRUE(k.press("x", "x  (code 120)"));
         ASSERT_TRUE(k.press("\033", "Esc  (code 27)"));
         k.write("\033");
       },
       ExitStatus::exit_code(0)},
  };
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) ways.push_back(by_signal(s, ExitStatus::exit_code(0)));
  return ways;
}

constexpr tcflag_t kLocalModes = ICANON | ECHO | ISIG | IEXTEN;
constexpr tcflag_t kInputModes = ICRNL | IXON;

TEST(PresenterTerminal, ModesAndScreenAreRestoredOnEveryWayOut) {
  for (const WayOut& way : ways_out()) {
    SCOPED_TRACE(way.name);
    TempDir dir;
    Command command = key_test_command("xterm-256color");
    command.directory = dir.path();
    KeyTestScreen key_test(command);
    ASSERT_TRUE(key_test.ready()) << key_test.screen().dump();
    const struct termios before = key_test.pty().initial_modes();
    // Taken: the program reads keys one by one, unechoed, on the alternate screen.
    const struct termios taken = key_test.pty().modes();
    ASSERT_EQ(taken.c_lflag & (ICANON | ECHO), 0u);
    ASSERT_TRUE(key_test.screen().alternate_screen());
    ASSERT_FALSE(key_test.screen().cursor_visible());

    way.leave(key_test);
    const auto status = key_test.wait_exit();
    EXPECT_EQ(status, way.status);

    const struct termios after = key_test.pty().modes();
    EXPECT_EQ(after.c_lflag & kLocalModes, before.c_lflag & kLocalModes);
    EXPECT_EQ(after.c_iflag & kInputModes, before.c_iflag & kInputModes);
    EXPECT_EQ(after.c_oflag & OPOST, before.c_oflag & OPOST);
    EXPECT_FALSE(key_test.screen().alternate_screen());
    EXPECT_TRUE(key_test.screen().cursor_visible());
    EXPECT_FALSE(key_test.screen().cursor_keys_in_application_mode());
  }
}

// Most terminals open at 80 x 24: the picture needs 25 rows, so the window shows its size until
// it is large enough, and nothing of the picture is lost meanwhile.
TEST(PresenterTerminal, TooSmallAWindowShowsItsSizeUntilItGrows) {
  KeyTestScreen key_test(key_test_command("xterm-256color"), {24, 80});
  ASSERT_TRUE(key_test.wait_for("80 x 24")) << key_test.screen().dump();
  EXPECT_TRUE(key_test.wait_for("80 x 25"));

  key_test.resize({25, 80});
  ASSERT_TRUE(key_test.ready()) << key_test.screen().dump();
  ASSERT_TRUE(key_test.press("q", "q  (code 113)"));

  key_test.resize({25, 60});
  ASSERT_TRUE(key_test.wait_for("60 x 25")) << key_test.screen().dump();
  key_test.resize({30, 100});
  ASSERT_TRUE(key_test.ready()) << key_test.screen().dump();
  EXPECT_EQ(key_test.last_key(), "q  (code 113)");
  EXPECT_EQ(key_test.screen().glyph(6 + 11, 6 + 2 * 3), "│") << key_test.screen().dump();
}

// The notice as a person reads it: the rows that hold text, each without its trailing blanks,
// joined by one blank.
std::string notice_read(const VirtualTerminal& screen) {
  std::string read;
  for (int row = 1; row <= screen.rows(); ++row) {
    std::string text = screen.row_text(row);
    text.erase(text.find_last_not_of(' ') + 1);
    if (text.empty()) continue;
    if (!read.empty()) read += ' ';
    read += text;
  }
  return read;
}

// However narrow the window, down to 20 columns, the whole notice shows, broken between words:
// each word whole, in order, and the size it names the window's own.
TEST(PresenterTerminal, TheSizeNoticeIsWrappedWholeIntoANarrowWindow) {
  const PtySession::Size sizes[] = {{5, 20}, {24, 20}, {4, 30}, {25, 30},
                                    {3, 40}, {24, 40}, {2, 79}, {25, 79}};
  KeyTestScreen key_test(key_test_command("xterm-256color"), sizes[0]);
  for (const PtySession::Size& size : sizes) {
    SCOPED_TRACE(std::to_string(size.columns) + " x " + std::to_string(size.rows));
    key_test.resize(size);
    const std::string notice = "Cardoro needs a terminal of 80 x 25. This one is " +
                               std::to_string(size.columns) + " x " + std::to_string(size.rows) +
                               ": please make it larger.";
    EXPECT_TRUE(key_test.pty().read_until([&] { return notice_read(key_test.screen()) == notice; },
                                          milliseconds(3000)))
        << key_test.screen().dump();
  }
}

TEST(PresenterTerminal, WithoutATerminalTheProgramSaysSoAndFails) {
  const struct {
    bool input_is_terminal;
    const char* message;
  } cases[] = {
      {false, "cardoro: Standard input is not a terminal\n"},
      {true, "cardoro: Standard output is not a terminal\n"},
  };
  for (const auto& c : cases) {
    const CapturedRun run = run_captured(key_test_command("xterm-256color"), c.input_is_terminal);
    EXPECT_EQ(run.status, ExitStatus::exit_code(1));
    EXPECT_EQ(run.err, c.message);
    EXPECT_EQ(run.out, "");
  }
}

// Terminal descriptions of our own, each a vt100 that lacks one of the two things the picture
// needs, compiled into a private database that TERMINFO points at.
std::string terminfo_without_cup_or_clear(const TempDir& dir) {
  const std::string source = dir.path() + "/lacking.ti";
  write_file(source,
             "cardoro-nocup|vt100 without cursor addressing,\n\tcup@, use=vt100,\n"
             "cardoro-noclear|vt100 without clearing,\n\tclear@, use=vt100,\n");
  Command tic;
  tic.program = "/usr/bin/tic";
  tic.args = {"-o", dir.path() + "/terminfo", source};
  const CapturedRun compiled = run_captured(tic);
  EXPECT_EQ(compiled.status, ExitStatus::exit_code(0)) << compiled.err;
  return dir.path() + "/terminfo";
}

// Refused before curses sends the terminal anything: the one line is what it gets.
TEST(PresenterTerminal, AnUnknownTerminalTypeOrOneThatCannotDrawTheScreenIsAClearError) {
  TempDir dir;
  const std::string terminfo = "TERMINFO=" + terminfo_without_cup_or_clear(dir);
  const struct {
    const char* term;
    const char* message;
  } cases[] = {
      {"no-such-terminal", "Unknown terminal type \"no-such-terminal\""},
      {"", "TERM is not set: the terminal type is not known"},
      {"dumb",
       "Terminal type \"dumb\" cannot move the cursor or clear the screen: try "
       "TERM=xterm-256color or TERM=vt100"},
      {"cardoro-nocup",
       "Terminal type \"cardoro-nocup\" cannot move the cursor: try TERM=xterm-256color or "
       "TERM=vt100"},
      {"cardoro-noclear",
       "Terminal type \"cardoro-noclear\" cannot clear the screen: try TERM=xterm-256color or "
       "TERM=vt100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("TERM=") + c.term);
    KeyTestScreen key_test(key_test_command(c.term, "C.UTF-8", {terminfo}));
    const auto status = key_test.wait_exit();
    EXPECT_EQ(status, ExitStatus::exit_code(1));
    // First of all, with nothing before it (a sanitizer build may report on its own after it).
    const std::string line = std::string("cardoro: ") + c.message + "\r\n";
    EXPECT_EQ(key_test.pty().output().substr(0, line.size()), line);
  }
}

}  // namespace
}  // namespace cardoro::testing
