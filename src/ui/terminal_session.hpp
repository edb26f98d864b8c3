// Runs a piece of the program on the real terminal: checks that there is one, takes it, and gives
// it back on every way out (normal end, Stop, signals).
#pragma once

#include <functional>

namespace cardoro {

class ScreenConsole;

// Stops with a clear message when standard input or output is not a terminal. Without `colours`
// the screen is drawn as on a terminal that has none, whatever this one has (NO_COLOR).
void run_on_terminal(const std::function<void(ScreenConsole&)>& body, bool colours = true);

}  // namespace cardoro
