#include "ui/terminal_session.hpp"

#include <unistd.h>

#include "state/state.hpp"
#include "ui/clock.hpp"
#include "ui/curses_terminal.hpp"
#include "ui/screen_console.hpp"

namespace cardoro {

void run_on_terminal(const std::function<void(ScreenConsole&)>& body, bool colours) {
  if (!::isatty(STDIN_FILENO)) throw Stop{"Standard input is not a terminal", 1};
  if (!::isatty(STDOUT_FILENO)) throw Stop{"Standard output is not a terminal", 1};
  CursesTerminal terminal(STDIN_FILENO, STDOUT_FILENO, colours);
  SystemClock clock;
  ScreenConsole screen(terminal, clock);
  body(screen);
  // The last picture (Quit's cleared screen) is shown before the terminal is given back: a
  // terminal without an alternate screen keeps it.
  terminal.present(screen);
}

}  // namespace cardoro
