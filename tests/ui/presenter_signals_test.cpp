// The signal handling that goes with taking the terminal, seen from inside a process.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "ui/terminal_signals.hpp"

namespace cardoro {
namespace {

// Writes to a pipe whose reader has gone; ends with status 0 when the write failed with EPIPE.
[[noreturn]] void write_to_a_closed_pipe() {
  int fds[2];
  if (::pipe(fds) != 0) std::_Exit(2);
  ::close(fds[0]);
  const bool failed = ::write(fds[1], "x", 1) < 0 && errno == EPIPE;
  std::_Exit(failed ? 0 : 1);
}

TEST(PresenterSignals, APipeWithoutReaderFailsTheWriteWhileTheTerminalIsTaken) {
  EXPECT_EXIT(
      {
        terminal_signals::install();
        write_to_a_closed_pipe();
      },
      ::testing::ExitedWithCode(0), "");
  // Given back, the program's signals are as they were.
  EXPECT_EXIT(
      {
        terminal_signals::install();
        terminal_signals::uninstall();
        write_to_a_closed_pipe();
      },
      ::testing::KilledBySignal(SIGPIPE), "");
}

}  // namespace
}  // namespace cardoro
