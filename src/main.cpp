// cardoro: the name-and-address manager. Without options it starts the screen program in the
// current directory.
#include <cstdio>
#include <exception>
#include <string_view>
#include <vector>

#include "core/command_line.hpp"
#include "state/stop.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  try {
    return cardoro::run_command_line(args);
  } catch (const cardoro::Stop& stop) {
    // The terminal is already given back: the session unwound before this point.
    if (!stop.message.empty()) std::fprintf(stderr, "cardoro: %s\n", stop.message.c_str());
    return stop.exit_status;
  } catch (const std::exception& fault) {
    // A fault of the program itself. Caught here, after the terminal was given back on the way
    // out, its line is seen; left to end the program it would be written onto the program's
    // screen and vanish with it. Every change made before it is already on disk.
    std::fprintf(stderr, "cardoro: internal error: %s\n", fault.what());
    return 70;
  }
}
