// What the real program sends to the terminal for the main menu: the whole menu screen after the
// opening page, and one move of the highlight, which must cost a small fraction of the screen.
//
// Runs build/cardoro on a pseudo-terminal in a new names file of its own. Usage: menu_bench
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/harness.hpp"
#include "support/pty_session.hpp"

namespace {

using cardoro::testing::Command;
using cardoro::testing::milliseconds;
using cardoro::testing::PtySession;

// Sends the keys and counts what the program draws until it has been quiet for a while.
std::size_t bytes_after(PtySession& pty, const std::string& keys) {
  pty.read_quiet(milliseconds(100));
  const std::size_t before = pty.output().size();
  pty.write(keys);
  pty.read_quiet(milliseconds(150));
  return pty.output().size() - before;
}

}  // namespace

int main() {
  cardoro::testing::TempDir dir;
  const std::string make_new =
      std::string("cd '") + dir.path() + "' && '" + CARDORO_BINARY + "' --new >/dev/null";
  if (std::system(make_new.c_str()) != 0) return 1;

  std::printf("%-34s%16s%16s%12s\n", "main menu", "TERM", "menu screen", "Down");
  for (const char* term : {"xterm-256color", "xterm", "vt100"}) {
    Command command;
    command.environment = cardoro::testing::terminal_environment(term, "C.UTF-8");
    command.directory = dir.path();
    PtySession pty(command, PtySession::Size{25, 80});
    pty.read_quiet(milliseconds(200));
    const std::size_t screen = bytes_after(pty, "x");  // past the opening page
    const std::size_t move = bytes_after(pty, "\x1b[B");
    std::printf("%-34s%16s%16zu%12zu\n", "", term, screen, move);
    pty.write("\x1b");
    pty.wait_exit(milliseconds(3000));
  }
  return 0;
}
