// Runs a program (the real binary, or a function in a forked child) on a pseudo-terminal of a
// chosen size, the way a person's terminal would: the test writes the keys, reads what the program
// draws, resizes the window and sends signals. Every wait has a timeout, so a test never hangs.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "support/virtual_terminal.hpp"

namespace cardoro::testing {

using std::chrono::milliseconds;

// What to start: the program, its arguments, its whole environment (nothing is inherited but a
// sanitizer build's options: CI has neither TERM nor LANG, and a developer's LC_ALL must not leak
// in) and its working directory.
struct Command {
  std::string program = CARDORO_BINARY;
  std::vector<std::string> args;
  std::vector<std::string> environment;  // "NAME=value"
  std::string directory;                 // empty: the test's own
};

// The environment of a terminal program: TERM and LANG, and any extra "NAME=value" entries.
std::vector<std::string> terminal_environment(const std::string& term, const std::string& lang,
                                              std::vector<std::string> extra = {});

struct ExitStatus {
  bool exited = false;  // ended by exit(); else killed by `signal`
  int code = 0;
  int signal = 0;
  bool operator==(const ExitStatus&) const = default;
  static ExitStatus exit_code(int code) { return {true, code, 0}; }
  static ExitStatus killed_by(int signal) { return {false, 0, signal}; }
};
std::string describe(const ExitStatus& status);
std::string describe(const std::optional<ExitStatus>& status);
// For test failure messages.
inline void PrintTo(const ExitStatus& status, std::ostream* out) {
  *out << describe(status);
}

class PtySession {
 public:
  struct Size {
    int rows = 25;
    int columns = 80;
  };

  PtySession(const Command& command, Size size);
  // Runs `body` in a forked child whose standard descriptors are the terminal; its result is the
  // exit status. For measuring pieces of the program without its main.
  PtySession(const std::function<int()>& body, Size size);
  // Kills the child if it still runs.
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  pid_t pid() const { return pid_; }

  void write(std::string_view bytes);
  // Reads what arrives until `timeout` passes with nothing new, or `limit` passes in all; returns
  // the new bytes.
  std::string read_quiet(milliseconds quiet, milliseconds limit = milliseconds(5000));
  // Reads until `done` holds (checked before each read) or the timeout passes; returns `done`.
  bool read_until(const std::function<bool()>& done, milliseconds timeout);
  // Everything the program has written to the terminal so far.
  const std::string& output() const { return output_; }
  // Called with each piece of output as it is read.
  void on_output(std::function<void(std::string_view)> sink) { sink_ = std::move(sink); }

  // Sets the window size; the kernel sends the program SIGWINCH.
  void resize(Size size);
  void send_signal(int signal_number);
  // Waits for the child to end, reading its output meanwhile (it may be blocked writing).
  std::optional<ExitStatus> wait_exit(milliseconds timeout);
  // The terminal's modes now, and as they were before the program started.
  struct termios modes() const;
  const struct termios& initial_modes() const { return initial_modes_; }

 private:
  void open_terminal(Size size);
  void start(const std::function<void()>& child);
  // Reads once, waiting at most `timeout`; false when nothing came.
  bool read_some(milliseconds timeout);

  int master_ = -1;
  // Kept open so that the terminal and its modes outlive the program, for checking after it ends.
  int slave_ = -1;
  pid_t pid_ = -1;
  std::optional<ExitStatus> status_;
  std::string output_;
  std::function<void(std::string_view)> sink_;
  struct termios initial_modes_ {};
};

// A program on a pseudo-terminal whose output is shown on a virtual terminal of the same size.
class PtyScreen {
 public:
  PtyScreen(const Command& command, PtySession::Size size = {});

  PtySession& pty() { return pty_; }
  VirtualTerminal& screen() { return screen_; }
  const VirtualTerminal& screen() const { return screen_; }

  void write(std::string_view bytes) { pty_.write(bytes); }
  // Waits until the row (1-based) contains the text.
  bool wait_for_row(int row, std::string_view text, milliseconds timeout = milliseconds(5000));
  // Waits until the text shows anywhere on the screen.
  bool wait_for(std::string_view text, milliseconds timeout = milliseconds(5000));
  // Resizes the window and the virtual terminal together.
  void resize(PtySession::Size size);
  std::optional<ExitStatus> wait_exit(milliseconds timeout = milliseconds(5000)) {
    return pty_.wait_exit(timeout);
  }

 private:
  VirtualTerminal screen_;
  PtySession pty_;
};

// The real binary's key test (`cardoro --keytest`) on a terminal of this type and locale.
Command key_test_command(const std::string& term, const std::string& lang = "C.UTF-8",
                         std::vector<std::string> extra_environment = {});

// The key test on a pseudo-terminal. Row 23 reads "Last key: NAME  (code ...)".
class KeyTestScreen : public PtyScreen {
 public:
  static constexpr int kLastKeyRow = 23;

  explicit KeyTestScreen(const Command& command, PtySession::Size size = {})
      : PtyScreen(command, size) {}
  // Waits for the first complete picture.
  bool ready(milliseconds timeout = milliseconds(5000));
  // Types the bytes and waits until the last key reads `shown` ("F1  (code 0, scan 59)").
  bool press(std::string_view bytes, std::string_view shown,
             milliseconds timeout = milliseconds(5000));
  // The last key as shown, without the padding.
  std::string last_key() const;
};

// The result of a run without a terminal.
struct CapturedRun {
  std::optional<ExitStatus> status;
  std::string out, err;
};
// Runs the command with standard input from /dev/null (or a pseudo-terminal when
// `input_is_terminal`) and standard output and error captured through pipes.
CapturedRun run_captured(const Command& command, bool input_is_terminal = false,
                         milliseconds timeout = milliseconds(5000));

}  // namespace cardoro::testing
