// The real binary on a pseudo-terminal of 80 x 25, seen through a terminal emulator in memory:
// what it sends for each step a user takes, and the pictures before and after.
#pragma once

#include <chrono>
#include <string>

#include "screen_bounds.hpp"
#include "support/pty_session.hpp"
#include "support/virtual_terminal.hpp"

namespace cardoro::bench {

using SteadyClock = std::chrono::steady_clock;

inline constexpr const char* kTerm = "xterm-256color";
inline constexpr const char* kLang = "C.UTF-8";

// A step's bytes and the bounds of the same change.
struct StepBytes {
  std::size_t sent = 0;
  std::size_t plain = 0;   // the plain full repaint of the picture after it
  std::size_t fewest = 0;  // the fewest bytes that could express the change
  int changed_cells = 0;
  std::string bytes;  // what was sent
  std::string fewest_bytes;
};

class ProgramSession {
 public:
  // Starts `cardoro` in the directory and waits for its first full screen.
  explicit ProgramSession(const std::string& directory);
  // Another program, started and measured the same way.
  explicit ProgramSession(const testing::Command& command);

  // From the start to the last byte of the first full screen.
  std::chrono::nanoseconds start_up() const { return first_screen_ - started_; }
  // The first screen's bytes (the terminal's set-up included), against a cleared terminal.
  const StepBytes& first_screen() const { return first_bytes_; }

  // Types the keys, waits until the program has drawn all it will, and checks that `shown` is
  // on the screen (a script that went astray would measure the wrong screen).
  StepBytes step(const std::string& keys, const std::string& shown);

  // Lets the program wait for `span` without a key; returns the bytes it sent meanwhile.
  std::size_t wait_idle(std::chrono::milliseconds span);

  pid_t pid() const { return pty_.pid(); }

 private:
  // Reads until nothing has come for a while; the time of the last byte.
  SteadyClock::time_point settle();
  bool showing(const std::string& text) const;
  // The step that began with `before` after the first `start` bytes of output: its bytes and
  // bounds, each bound checked to draw the same picture when sent instead.
  StepBytes measured(std::size_t start, const Picture& before) const;

  testing::VirtualTerminal screen_{Picture::kRows, Picture::kColumns};
  SteadyClock::time_point started_;
  SteadyClock::time_point last_byte_;
  SteadyClock::time_point first_screen_;
  testing::PtySession pty_;
  StepBytes first_bytes_;
};

}  // namespace cardoro::bench
